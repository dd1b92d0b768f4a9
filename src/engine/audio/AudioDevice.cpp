#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

struct VoiceSlot {
    std::shared_ptr<const AudioClip> clip;  // held by the game's thread; the mixer only reads it
    AudioDevice::Voice id = 0;
    size_t frame = 0;  // the next frame to mix
    float gain = 1.0f;
    bool loop = false;
    bool playing = false;
};

struct Mixer {
    SDL_AudioDeviceID device = 0;
    std::array<VoiceSlot, AudioDevice::kVoices> voices;
    AudioDevice::Voice nextId = 1;
    std::vector<int32_t> sum;  // the callback's accumulator, sized when the device opens
};

// Never destroyed: SDL's audio thread may still be mixing while the program's statics go at exit.
Mixer& g_mixer = *new Mixer;
bool g_reported = false;
// SDL's audio is kept up after a failed open: letting it go at once would wait for its device
// watcher's next round (a tenth of a second at start-up).
bool g_audioUp = false;

// Runs on SDL's audio thread with the device locked against the calls below.
void MixInto(void*, Uint8* stream, int len) {
    const size_t frames = static_cast<size_t>(len) / 4;
    std::vector<int32_t>& sum = g_mixer.sum;
    if (sum.size() < frames * 2) sum.resize(frames * 2);
    std::fill(sum.begin(), sum.begin() + static_cast<std::ptrdiff_t>(frames * 2), 0);
    for (VoiceSlot& v : g_mixer.voices) {
        if (!v.playing || !v.clip || !v.clip->Ready()) continue;
        const std::vector<int16_t>& pcm = v.clip->pcm();
        const size_t total = pcm.size() / 2;
        if (total == 0) {
            v.playing = false;
            continue;
        }
        const int32_t gain = static_cast<int32_t>(std::clamp(v.gain, 0.0f, 1.0f) * 65536.0f + 0.5f);
        for (size_t i = 0; i < frames && v.playing;) {
            const size_t run = std::min(frames - i, total - v.frame);
            const int16_t* src = pcm.data() + v.frame * 2;
            int32_t* dst = sum.data() + i * 2;
            for (size_t k = 0; k < run * 2; ++k) dst[k] += (static_cast<int32_t>(src[k]) * gain) >> 16;
            i += run;
            v.frame += run;
            if (v.frame >= total) {
                if (v.loop) {
                    v.frame = 0;
                } else {
                    v.playing = false;
                }
            }
        }
    }
    auto* out = reinterpret_cast<int16_t*>(stream);
    for (size_t k = 0; k < frames * 2; ++k) out[k] = static_cast<int16_t>(std::clamp(sum[k], -32768, 32767));
}

// The slot of a voice that still plays, or null (called with the device locked).
VoiceSlot* Find(AudioDevice::Voice voice) {
    if (voice == 0 || g_mixer.device == 0) return nullptr;
    for (VoiceSlot& v : g_mixer.voices)
        if (v.id == voice && v.playing) return &v;
    return nullptr;
}

class Locked {
  public:
    Locked() {
        if (g_mixer.device) SDL_LockAudioDevice(g_mixer.device);
    }
    ~Locked() {
        if (g_mixer.device) SDL_UnlockAudioDevice(g_mixer.device);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

}  // namespace

bool AudioDevice::Open() {
    if (g_mixer.device) return true;
    if (!g_audioUp && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!g_reported) Log::Info(std::string("No sound device, the game runs silent: ") + SDL_GetError());
        g_reported = true;
        return false;
    }
    g_audioUp = true;
    // The mixer always works in 16-bit stereo at 44.1 kHz; SDL converts for a device that differs.
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &MixInto;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0) {
        if (!g_reported) Log::Info(std::string("No sound device, the game runs silent: ") + SDL_GetError());
        g_reported = true;
        return false;
    }
    g_mixer.sum.assign(static_cast<size_t>(got.samples) * 2, 0);
    g_mixer.device = device;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioDevice::Close() {
    if (g_mixer.device) {
        SDL_CloseAudioDevice(g_mixer.device);  // waits for the callback to end
        g_mixer.device = 0;
        for (VoiceSlot& v : g_mixer.voices) v = VoiceSlot{};
    }
    if (g_audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_audioUp = false;
}

bool AudioDevice::IsOpen() {
    return g_mixer.device != 0;
}

AudioDevice::Voice AudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) {
    if (!g_mixer.device || !clip || clip->frames() == 0) return 0;
    clip->PrepareInBackground();
    std::shared_ptr<const AudioClip> released;  // a finished voice's clip, let go outside the lock
    Locked lock;
    for (VoiceSlot& v : g_mixer.voices) {
        if (v.playing) continue;
        released = std::move(v.clip);
        v.clip = clip;
        v.id = g_mixer.nextId++;
        v.frame = 0;
        v.gain = gain;
        v.loop = loop;
        v.playing = true;
        return v.id;
    }
    return 0;
}

void AudioDevice::Stop(Voice voice) {
    if (voice == 0 || !g_mixer.device) return;
    Locked lock;
    if (VoiceSlot* v = Find(voice)) v->playing = false;
}

void AudioDevice::SetGain(Voice voice, float gain) {
    if (voice == 0 || !g_mixer.device) return;
    Locked lock;
    if (VoiceSlot* v = Find(voice)) v->gain = gain;
}

bool AudioDevice::IsPlaying(Voice voice) {
    if (voice == 0 || !g_mixer.device) return false;
    Locked lock;
    return Find(voice) != nullptr;
}

bool AudioDevice::Plays(const AudioClip& clip) {
    if (!g_mixer.device) return false;
    Locked lock;
    return std::any_of(g_mixer.voices.begin(), g_mixer.voices.end(),
                       [&](const VoiceSlot& v) { return v.playing && v.clip.get() == &clip; });
}

void AudioDevice::StopAll() {
    Locked lock;
    for (VoiceSlot& v : g_mixer.voices) v.playing = false;
}

}  // namespace engine
