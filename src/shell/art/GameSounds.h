#pragma once
// Torello's sounds, synthesized at the first start and kept in the art cache (no sound files ship
// with it): the tick and tock of rings, the button and window sounds, one for every event of a game
// (a row cleared, each chain step a little higher, a gold ring, a level up, a column in danger, an
// overflow, the game over, a new best, a refused move) and the looping tunes of the stage and the menus. They
// play through the game's mixer (GameAudio): Music "AudioMusic" > SdkMusic "VolumeMusic", Effect
// "AudioEffect" > SdkSound "VolumeSound".

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Installation.h"

class GameSounds {
  public:
    // The sounds installed now: those the game's roots (GameRoots) made at start-up, or those of a
    // test or tool that installed its own the same way. Never made here: with none installed the
    // program stops with a message.
    static GameSounds& Instance();

    // Synthesizes the sounds (or reads them back from the art cache, when it is open) and installs
    // them for as long as it lives. The game's roots hold one; a test or tool without the roots
    // holds its own. One at a time: a second while one is installed stops the program.
    using Installation = engine::Installation<GameSounds>;
    static constexpr const char* kInstalledName = "GameSounds";

    std::shared_ptr<engine::AudioClip> tick;
    std::shared_ptr<engine::AudioClip> tock;
    std::shared_ptr<engine::AudioClip> buttonClick;
    std::shared_ptr<engine::AudioClip> stageTune;  // loops seamlessly
    std::shared_ptr<engine::AudioClip> menuTune;   // loops seamlessly
    std::shared_ptr<engine::AudioClip> rowClear;
    std::vector<std::shared_ptr<engine::AudioClip>> chainSteps;  // the 2nd, 3rd, ... row of a chain
    std::shared_ptr<engine::AudioClip> goldRing;
    std::shared_ptr<engine::AudioClip> levelUp;
    std::shared_ptr<engine::AudioClip> danger;
    std::shared_ptr<engine::AudioClip> overflow;
    std::shared_ptr<engine::AudioClip> gameOver;
    std::shared_ptr<engine::AudioClip> newBest;
    std::shared_ptr<engine::AudioClip> windowOpen;
    std::shared_ptr<engine::AudioClip> windowClose;
    std::shared_ptr<engine::AudioClip> refused;  // a move that was not made

    // What the art cache must hold for the sounds to be read back and not made: one step a short
    // sound (made and written when missing). A page's first start runs them between frames before
    // the sounds are installed, so no frame waits for all of them at once.
    static std::vector<std::function<void()>> CacheAhead();

    // The sound of the `lines`-th row of a chain (2 and up; longer chains keep the highest).
    const std::shared_ptr<engine::AudioClip>& ChainStep(int lines) const;
    static constexpr int kChainSteps = 6;

    // The tunes' tempo and length, for anything that wants to move with them.
    static constexpr float kTuneBpm = 120.0f;
    static constexpr int kTuneBars = 32;
    static constexpr float kTuneSeconds = kTuneBars * 4 * 60.0f / kTuneBpm;
    static constexpr float kMenuTuneBpm = 84.0f;
    static constexpr int kMenuTuneBars = 16;
    static constexpr float kMenuTuneSeconds = kMenuTuneBars * 4 * 60.0f / kMenuTuneBpm;

  private:
    friend class engine::Installation<GameSounds>;
    GameSounds();
};
