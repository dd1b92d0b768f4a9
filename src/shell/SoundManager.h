#pragma once
// The shared sounds, each an audio source played from the start when its event happens: the music
// sources go through the mixer's "Music" group, the others through "Effect".

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine
class GameSounds;

class SoundManager : public engine::Component {
  public:
    engine::AudioSource* gameStageBGM = nullptr;       // the stage's music, looping
    engine::AudioSource* normalButtonClick = nullptr;  // every ordinary button
    engine::AudioSource* tick = nullptr;               // a ring pushed onto the mover
    engine::AudioSource* tock = nullptr;               // a ring added at the bottom of a bucket
    engine::AudioSource* menuBGM = nullptr;            // the menus' music, looping
    engine::AudioSource* rowClear = nullptr;           // a row of one colour removed
    engine::AudioSource* chainStep = nullptr;          // a further row of a chain (clip by step)
    engine::AudioSource* goldRing = nullptr;           // a gold ring cleared
    engine::AudioSource* levelUp = nullptr;            // the next level reached
    engine::AudioSource* danger = nullptr;             // a column two rings from overflowing
    engine::AudioSource* overflow = nullptr;           // a column overflowed
    engine::AudioSource* gameOver = nullptr;           // the game-over window
    engine::AudioSource* newBest = nullptr;            // the game ended with a new best score
    engine::AudioSource* windowOpen = nullptr;         // a window shown
    engine::AudioSource* windowClose = nullptr;        // a window hidden
    engine::AudioSource* refused = nullptr;            // a move that was not made
    // The chain's clips, the second row's first; a longer chain keeps the last.
    std::vector<std::shared_ptr<engine::AudioClip>> chainClips;

    // Makes every source on a child object of its own: the tunes through `music`, the rest through
    // `effect`.
    void MakeSources(engine::AudioMixerGroup* music, engine::AudioMixerGroup* effect);
    // Gives every source its clip.
    void SetClips(const GameSounds& sounds);

    static void Play(engine::AudioSource* source);
    static void Stop(engine::AudioSource* source);
    // Plays the chain's clip for the `lines`-th row of a chain on chainStep.
    void PlayChainStep(int lines);
};
