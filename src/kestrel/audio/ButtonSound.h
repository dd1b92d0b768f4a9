#pragma once
// Plays an interface sound each time the button on its object is clicked.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Quillon::Kestrel::Util {

class ButtonSound : public engine::Component {
  public:
    std::shared_ptr<engine::AudioClip> audioClip;
    float volume = 1.0f;

    void PlaySound();

  protected:
    void Start() override;
};

}  // namespace Quillon::Kestrel::Util
