#include "shell/SoundManager.h"

#include "engine/audio/AudioSource.h"

void SoundManager::Play(engine::AudioSource* source) {
    if (source) source->Play();
}

void SoundManager::Stop(engine::AudioSource* source) {
    if (source) source->Stop();
}
