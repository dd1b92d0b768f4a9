#pragma once
// Torello's sounds, synthesized when the game starts (no sound files ship with it): the tick and
// tock of rings, the button click and the stage's looping tune. They play through the game's
// mixer (GameAudio): Music "AudioMusic" > SdkMusic "VolumeMusic", Effect "AudioEffect" > SdkSound
// "VolumeSound".

#include <memory>

#include "engine/audio/AudioClip.h"

class GameSounds {
  public:
    // The sounds the game's roots (GameRoots) made at start-up. With no roots up (a unit test, a
    // tool) the sounds of that program, made on first use; never a second set while the roots are up.
    static GameSounds& Instance();
    // The roots' sounds (GameRoots only); null when they go.
    static void SetInstalled(GameSounds* sounds);

    std::shared_ptr<engine::AudioClip> tick;
    std::shared_ptr<engine::AudioClip> tock;
    std::shared_ptr<engine::AudioClip> buttonClick;
    std::shared_ptr<engine::AudioClip> stageTune;  // loops seamlessly

    // The tune's length in seconds and tempo, for anything that wants to move with it.
    static constexpr float kTuneSeconds = 8.0f;
    static constexpr float kTuneBpm = 120.0f;

  private:
    friend class GameRoots;
    GameSounds();
};
