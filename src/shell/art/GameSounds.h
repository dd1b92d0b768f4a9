#pragma once
// Torello's sounds, synthesized when the game starts (no sound files ship with it): the tick and
// tock of rings, the button click and the stage's looping tune. They play through the game's
// mixer (GameAudio): Music "AudioMusic" > SdkMusic "VolumeMusic", Effect "AudioEffect" > SdkSound
// "VolumeSound".

#include <memory>

#include "engine/audio/AudioClip.h"

class GameSounds {
  public:
    // The sounds installed now: those the game's roots (GameRoots) made at start-up, or those of a
    // test or tool that installed its own the same way. Never made here: with none installed the
    // program stops with a message.
    static GameSounds& Instance();

    // Synthesizes the sounds (or reads them back from the art cache, when it is open) and installs
    // them for as long as it lives. The game's roots hold one; a test or tool without the roots
    // holds its own. One at a time: a second while one is installed stops the program.
    class Installation {
      public:
        Installation();
        ~Installation();
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;

        GameSounds& sounds() const { return *sounds_; }

      private:
        std::unique_ptr<GameSounds> sounds_;
    };

    std::shared_ptr<engine::AudioClip> tick;
    std::shared_ptr<engine::AudioClip> tock;
    std::shared_ptr<engine::AudioClip> buttonClick;
    std::shared_ptr<engine::AudioClip> stageTune;  // loops seamlessly

    // The tune's length in seconds and tempo, for anything that wants to move with it.
    static constexpr float kTuneSeconds = 8.0f;
    static constexpr float kTuneBpm = 120.0f;

  private:
    GameSounds();
};
