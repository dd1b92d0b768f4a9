/*
 * Plays music and interface sounds through two sources on its own object, each routed to its mixer
 * group. Configure and OnAwake may come in either order: whichever is later brings layout and
 * sources together, then routes them and loads the stored volumes. Mute switches write the mixer
 * and the preferences under the same parameter name. A track change runs as one routine that fades
 * the old clip before starting the new one.
 */
#include "kestrel/audio/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"

namespace Quillon::Kestrel::Util {
namespace {

struct Layout {
    engine::AudioMixer* mixer = nullptr;
    engine::AudioMixerGroup* music = nullptr;
    engine::AudioMixerGroup* sound = nullptr;
};

Layout& Configured() {
    static Layout layout;
    return layout;
}

constexpr float kMutedDb = -80.0f;

}  // namespace

void AudioManager::Configure(engine::AudioMixer* mixer, engine::AudioMixerGroup* music,
                             engine::AudioMixerGroup* sound) {
    Configured() = {mixer, music, sound};
    if (auto* live = engine::FindObjectOfType<AudioManager>(true)) {
        live->audioMixer = mixer;
        live->groupMusic = music;
        live->groupSound = sound;
        live->Route();
        live->LoadVolume();
    }
}

void AudioManager::OnAwake() {
    // A mixer set on the instance beforehand wins over the configured layout, groups included.
    if (!audioMixer) {
        audioMixer = Configured().mixer;
        groupMusic = Configured().music;
        groupSound = Configured().sound;
    }
    sourceMusic = gameObject().AddComponent<engine::AudioSource>();
    sourceUI = gameObject().AddComponent<engine::AudioSource>();
    Route();
    LoadVolume();
}

void AudioManager::Route() {
    // The null checks let Configure reach an instance whose sources don't exist yet; OnAwake
    // routes again once they do.
    if (sourceMusic) sourceMusic->outputAudioMixerGroup = groupMusic;
    if (sourceUI) sourceUI->outputAudioMixerGroup = groupSound;
}

void AudioManager::LoadVolume() {
    if (!audioMixer) return;
    for (const std::string* p : {&paramVolumeMusic, &paramVolumeSound}) {
        // With nothing stored the volume is 0 dB, so a first run is audible.
        audioMixer->SetFloat(*p, engine::Prefs().GetFloat(*p, 0.0f));
    }
}

bool AudioManager::GetMuted(const std::string& parameter) {
    float value = 0.0f;
    // Without a mixer, or when it can't report the parameter, the answer is "not muted".
    if (!audioMixer || !audioMixer->GetFloat(parameter, value)) value = 0.0f;
    return value != 0.0f;  // any attenuation counts as muted
}

void AudioManager::SetMuted(const std::string& parameter, bool mute) {
    const float value = mute ? kMutedDb : 0.0f;
    if (audioMixer) audioMixer->SetFloat(parameter, value);
    engine::Prefs().SetFloat(parameter, value);
    if (!engine::Prefs().Save())
        engine::Log::Error("AudioManager: the volume of " + parameter +
                           " could not be stored; it holds for this run");
}

bool AudioManager::MuteMusic() {
    return GetMuted(paramVolumeMusic);
}
void AudioManager::SetMuteMusic(bool mute) {
    SetMuted(paramVolumeMusic, mute);
}
bool AudioManager::MuteSound() {
    return GetMuted(paramVolumeSound);
}
void AudioManager::SetMuteSound(bool mute) {
    SetMuted(paramVolumeSound, mute);
}

void AudioManager::SetMute(Group group, bool mute) {
    switch (group) {
        case Group::Sound:
            SetMuteSound(mute);
            break;
        case Group::Music:
            SetMuteMusic(mute);
            break;
        default:
            break;
    }
}

bool AudioManager::GetMute(Group group) {
    switch (group) {
        case Group::Sound:
            return MuteSound();
        case Group::Music:
            return MuteMusic();
        default:
            return false;
    }
}

void AudioManager::PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, float fadeOutTime) {
    if (!sourceMusic) return;
    if (sourceMusic->clip == clip) return;  // the same track is neither restarted nor faded
    // Two fades at once would both write the volume and the clip, so the running one is stopped
    // first.
    if (routineMusic.IsRunning()) StopRoutine(routineMusic);
    routineMusic = StartRoutine(FadeOutMusic(std::move(clip), volume, fadeOutTime));
}

// The clip is taken by value so that the routine keeps it alive across the frames of the fade.
engine::Routine AudioManager::FadeOutMusic(std::shared_ptr<engine::AudioClip> clip, float volume,
                                           float fadeOutTime) {
    float time = 0.0f;
    // Starting from the current volume lets a fade that replaces an interrupted one carry on
    // without a jump.
    const float startVolume = sourceMusic->volume;
    while (time < fadeOutTime) {
        // With a start volume of 0.8 and a one-second fade, 0.25 s in gives 0.75 * 0.8 = 0.6. A
        // fade time of zero skips the loop, so nothing is divided by zero.
        sourceMusic->volume = (1.0f - time / fadeOutTime) * startVolume;
        co_await engine::NextFrame{};
        // Unscaled time keeps the fade moving while game time is slowed or paused.
        time += engine::Time::UnscaledDeltaTime();
    }
    sourceMusic->clip = std::move(clip);
    sourceMusic->volume = volume;
    sourceMusic->loop = true;
    sourceMusic->Play();
    routineMusic.Reset();
}

void AudioManager::StopMusic() {
    if (routineMusic.IsRunning()) StopRoutine(routineMusic);
    routineMusic.Reset();
    if (!sourceMusic) return;
    sourceMusic->Stop();
    // Dropping the clip matters: PlayMusic ignores the clip already held, so the same track could
    // not be started again after a stop.
    sourceMusic->clip.reset();
}

void AudioManager::PlayUISound(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (sourceUI) sourceUI->PlayOneShot(clip, volume);
}

}  // namespace Quillon::Kestrel::Util
