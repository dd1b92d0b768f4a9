#pragma once
// The quit dialog: leave the game (the root saves on the way out) or see the maker's other games
// in the store. The main menu opens and closes it with the back key.

#include "engine/core/Component.h"

class QuitWindow : public engine::Component {
  public:
    void OnQuitButtonClick();
    void OnMoreGamesButtonClick();
    void WindowShowHide(bool show);
    bool IsActive() const;
};
