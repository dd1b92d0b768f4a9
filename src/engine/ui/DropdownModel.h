#pragma once
// What a drop-down list holds: its option texts and the selected index. The widget that draws it
// and lets the player pick builds on this.

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

struct DropdownModel {
    std::vector<std::string> options;
    int value = 0;
    Event<int> onValueChanged;

    void SetValue(int index) {
        if (index == value) return;
        value = index;
        onValueChanged.Invoke(index);
    }
};

}  // namespace engine
