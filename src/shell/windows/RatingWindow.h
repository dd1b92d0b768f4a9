#pragma once
// The rating prompt: yes marks the player as having rated and opens the game's store page, no
// counts a refusal (the next prompt comes ten times later).

#include "engine/core/Component.h"

class RatingWindow : public engine::Component {
  public:
    void OnYesButtonClick();
    void OnNoButtonClick();
    void WindowShowHide(bool show);
    bool IsActive() const;
};
