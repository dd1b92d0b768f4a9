#pragma once
// Starts its screen's background track through the AudioManager when the screen first runs.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Quillon::Kestrel::Util {

class MusicPlayer : public engine::Component {
  public:
    std::shared_ptr<engine::AudioClip> musicClip;
    float volume = 1.0f;
    float fadeOutTime = 1.0f;

  protected:
    void Start() override;
};

}  // namespace Quillon::Kestrel::Util
