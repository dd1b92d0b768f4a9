#pragma once
// Plays the shared button click for a key that has no component of its own to do it.

#include "engine/core/Component.h"

class SfxNormalButtonClick : public engine::Component {
  public:
    void PlayButtonSound();
};
