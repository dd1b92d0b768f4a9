#pragma once
// The name a dialog of the game goes by outside the game (the script dump's `windows`).
// UiKit::MakeDialog puts one on every dialog's backdrop, the object shown and hidden with it.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class DialogName : public engine::Component {
  public:
    std::string name;
};

// The names of the dialogs shown now, topmost first: a higher canvas sorting order first, then
// within a canvas the one drawn later (later in the hierarchy) first.
std::vector<std::string> ShownDialogs();
