#include "shell/GameAudio.h"

#include "engine/audio/AudioMixer.h"

GameAudio::GameAudio() : mixer_(std::make_unique<engine::AudioMixer>("Torello")) {
    music_ = mixer_->AddGroup("Music");
    effect_ = mixer_->AddGroup("Effect");
    mixer_->ExposeVolume("AudioMusic", music_);
    mixer_->ExposeVolume("AudioEffect", effect_);
}

GameAudio::~GameAudio() = default;
