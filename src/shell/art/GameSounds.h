#pragma once
// Torello's sounds, synthesized when the game starts (no sound files ship with it): the tick and
// tock of rings, the button click and the stage's looping tune; and the audio mixer they play
// through.
//
// Mixer groups and their exposed volumes (decibels, 0 = full, -80 = silent):
//   Master
//   ├─ Music   "AudioMusic"   (the game's music switch)
//   │   └─ SdkMusic "VolumeMusic" (the SDK AudioManager's music switch)
//   └─ Effect  "AudioEffect"  (the game's sound-effect switch)
//       └─ SdkSound "VolumeSound" (the SDK AudioManager's sound switch)

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

class GameSounds {
public:
    static GameSounds& Instance();

    std::shared_ptr<engine::AudioClip> tick;
    std::shared_ptr<engine::AudioClip> tock;
    std::shared_ptr<engine::AudioClip> buttonClick;
    std::shared_ptr<engine::AudioClip> stageTune;  // loops seamlessly

    engine::AudioMixer& Mixer() { return *mixer_; }
    engine::AudioMixerGroup* music = nullptr;
    engine::AudioMixerGroup* effect = nullptr;
    engine::AudioMixerGroup* sdkMusic = nullptr;
    engine::AudioMixerGroup* sdkSound = nullptr;

    // The tune's length in seconds and tempo, for anything that wants to move with it.
    static constexpr float kTuneSeconds = 8.0f;
    static constexpr float kTuneBpm = 120.0f;

private:
    GameSounds();
    std::unique_ptr<engine::AudioMixer> mixer_;
};
