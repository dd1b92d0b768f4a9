#pragma once
// The four shared sounds, each an audio source played from the start when its event happens.

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class SoundManager : public engine::Component {
  public:
    engine::AudioSource* gameStageBGM = nullptr;       // the stage's music, looping
    engine::AudioSource* normalButtonClick = nullptr;  // every ordinary button
    engine::AudioSource* tick = nullptr;               // a ring pushed onto the mover
    engine::AudioSource* tock = nullptr;               // a ring added at the bottom of a bucket

    static void Play(engine::AudioSource* source);
    static void Stop(engine::AudioSource* source);
};
