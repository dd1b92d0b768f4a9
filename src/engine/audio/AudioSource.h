#pragma once
// Plays a clip: Play starts it from the beginning (a playing source restarts), loop repeats it,
// volume (0..1) and the output group's gain set how loud. PlayOneShot plays a clip over whatever
// the source plays, without changing its clip. Without a sound device the source still keeps
// time, so isPlaying() turns false when a clip that does not loop has had its length.
//
//   auto* src = obj->AddComponent<engine::AudioSource>();
//   src->clip = tick; src->outputAudioMixerGroup = effects;
//   src->Play();

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixerGroup;

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_; }
    float time() const { return time_sec_; }
    // The level the listener hears: volume times the group's gain.
    float EffectiveVolume() const;

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ApplyVolume();

    bool playing_ = false;
    float time_sec_ = 0.0f;
    AudioDevice::Voice voice_ = 0;
};

}  // namespace engine
