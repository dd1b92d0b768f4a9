#pragma once
// The SDK's sound service: background music that fades out before the next track, short
// interface sounds, and two mute switches (music, sound) kept in the audio mixer and in the
// preference store under "VolumeMusic" and "VolumeSound" (decibels: 0 audible, -80 muted).
//
// The mixer and its two groups come from the layout: the game calls Configure once at start-up,
// before or after the manager exists; an instance made later picks the configuration up.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "kestrel/util/SingletonComponent.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace Quillon::Kestrel::Util {

class AudioManager : public SingletonComponent<AudioManager> {
  public:
    enum class Group { Music = 0, Sound = 1 };

    engine::AudioMixer* audioMixer = nullptr;
    engine::AudioMixerGroup* groupMusic = nullptr;
    engine::AudioMixerGroup* groupSound = nullptr;
    std::string paramVolumeMusic = "VolumeMusic";
    std::string paramVolumeSound = "VolumeSound";
    engine::AudioSource* sourceMusic = nullptr;
    engine::AudioSource* sourceUI = nullptr;
    engine::RoutineHandle routineMusic;

    // The layout's mixer and groups for the manager (now or when it is made).
    static void Configure(engine::AudioMixer* mixer, engine::AudioMixerGroup* music,
                          engine::AudioMixerGroup* sound);

    void LoadVolume();
    bool MuteMusic();
    void SetMuteMusic(bool mute);
    bool MuteSound();
    void SetMuteSound(bool mute);
    void SetMute(Group group, bool mute);
    bool GetMute(Group group);

    void PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, float fadeOutTime);
    engine::Routine FadeOutMusic(std::shared_ptr<engine::AudioClip> clip, float volume, float fadeOutTime);
    void StopMusic();
    void PlayUISound(const std::shared_ptr<engine::AudioClip>& clip, float volume);

  protected:
    void OnAwake() override;

  private:
    bool GetMuted(const std::string& parameter);
    void SetMuted(const std::string& parameter, bool mute);
    void Route();
};

}  // namespace Quillon::Kestrel::Util
