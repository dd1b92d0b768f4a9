#pragma once
// Shortcuts on drop-down lists: select by text, read the selected text.

#include <string>
#include <string_view>

#include "engine/ui/DropdownModel.h"

namespace Quillon::Kestrel::Extensions {

class ExtensionDropdown {
  public:
    // Selects the first option whose text equals `value` exactly; no change when none does.
    static void SetValue(engine::DropdownModel& dropdown, std::string_view value) {
        for (size_t i = 0; i < dropdown.options.size(); ++i) {
            if (dropdown.options[i] == value) {
                dropdown.SetValue(static_cast<int>(i));
                return;
            }
        }
    }

    // The selected option's text, or "" when the index is outside the options.
    static std::string GetValueText(const engine::DropdownModel& dropdown) {
        if (dropdown.value < 0 || static_cast<size_t>(dropdown.value) >= dropdown.options.size()) return "";
        return dropdown.options[static_cast<size_t>(dropdown.value)];
    }
};

}  // namespace Quillon::Kestrel::Extensions
