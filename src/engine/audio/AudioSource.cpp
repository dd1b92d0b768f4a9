#include "engine/audio/AudioSource.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

float AudioSource::EffectiveVolume() const {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    return outputAudioMixerGroup ? v * outputAudioMixerGroup->Gain() : v;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    playing_ = true;
    time_sec_ = 0.0f;
    if (Mix_Chunk* chunk = clip->Chunk()) {
        channel_ = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        channelChunk_ = channel_ >= 0 ? chunk : nullptr;
        ApplyVolume();
    }
}

void AudioSource::Stop() {
    if (channel_ >= 0 && AudioDevice::IsOpen() && Mix_GetChunk(channel_) == channelChunk_ &&
        Mix_Playing(channel_)) {
        Mix_HaltChannel(channel_);
    }
    channel_ = -1;
    channelChunk_ = nullptr;
    playing_ = false;
    time_sec_ = 0.0f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (Mix_Chunk* chunk = oneShot->Chunk()) {
        const int ch = Mix_PlayChannel(-1, chunk, 0);
        if (ch >= 0)
            Mix_Volume(ch, static_cast<int>(std::lround(
                               EffectiveVolume() * std::clamp(volumeScale, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
}

void AudioSource::ApplyVolume() {
    if (channel_ < 0 || !AudioDevice::IsOpen() || Mix_GetChunk(channel_) != channelChunk_) return;
    Mix_Volume(channel_, static_cast<int>(std::lround(EffectiveVolume() * MIX_MAX_VOLUME)));
}

void AudioSource::Update() {
    if (!playing_ || !clip) return;
    time_sec_ += Time::UnscaledDeltaTime();
    const float length = clip->length();
    if (length <= 0.0f) {
        playing_ = false;
        return;
    }
    if (time_sec_ >= length) {
        if (loop) {
            time_sec_ = std::fmod(time_sec_, length);
        } else {
            playing_ = false;
            channel_ = -1;
            channelChunk_ = nullptr;
            return;
        }
    }
    ApplyVolume();
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
