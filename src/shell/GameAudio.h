#pragma once
// The game's own audio mixer (music and effects, exposed as "AudioMusic" and "AudioEffect") on the
// entry scene's root, so it lives as long as the game manager that sets its volumes.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
}  // namespace engine

class GameAudio : public engine::Component {
  public:
    GameAudio();
    ~GameAudio() override;

    engine::AudioMixer& mixer() { return *mixer_; }
    engine::AudioMixerGroup* musicGroup() const { return music_; }
    engine::AudioMixerGroup* effectGroup() const { return effect_; }

  private:
    std::unique_ptr<engine::AudioMixer> mixer_;
    engine::AudioMixerGroup* music_ = nullptr;
    engine::AudioMixerGroup* effect_ = nullptr;
};
