#include "shell/GameAudio.h"

#include "engine/audio/AudioMixer.h"
#include "kestrel/audio/AudioManager.h"

GameAudio::GameAudio() : mixer_(std::make_unique<engine::AudioMixer>("Torello")) {
    music_ = mixer_->AddGroup("Music");
    effect_ = mixer_->AddGroup("Effect");
    mixer_->ExposeVolume("AudioMusic", music_);
    mixer_->ExposeVolume("AudioEffect", effect_);
    // The SDK's sound service keeps its own two switches below the game's.
    auto* sdkMusic = mixer_->AddGroup("SdkMusic", music_);
    auto* sdkSound = mixer_->AddGroup("SdkSound", effect_);
    mixer_->ExposeVolume("VolumeMusic", sdkMusic);
    mixer_->ExposeVolume("VolumeSound", sdkSound);
    Quillon::Kestrel::Util::AudioManager::Configure(mixer_.get(), sdkMusic, sdkSound);
}

GameAudio::~GameAudio() {
    // The SDK service must not keep a mixer that is gone.
    Quillon::Kestrel::Util::AudioManager::Configure(nullptr, nullptr, nullptr);
}
