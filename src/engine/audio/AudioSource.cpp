/*
 * Keeps a source's own clock beside its device voice. Play stops the old voice and stores a new
 * one; Update then advances the clock in unscaled time, ends or wraps it at the clip's length, and
 * sends the current volume to the voice while it plays. Disabling or destroying the source stops
 * the voice.
 */
#include "engine/audio/AudioSource.h"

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
    voice_ = AudioDevice::Play(clip, loop, EffectiveVolume());
}

void AudioSource::Stop() {
    AudioDevice::Stop(voice_);
    voice_ = 0;
    playing_ = false;
    time_sec_ = 0.0f;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    // The voice is not kept, so Stop and later volume changes do not reach a one-shot.
    AudioDevice::Play(oneShot, false, EffectiveVolume() * std::clamp(volumeScale, 0.0f, 1.0f));
}

void AudioSource::ApplyVolume() {
    AudioDevice::SetGain(voice_, EffectiveVolume());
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
            // Keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5.
            time_sec_ = std::fmod(time_sec_, length);
        } else {
            playing_ = false;
            voice_ = 0;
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
