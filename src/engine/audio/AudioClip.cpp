/*
 * Keeps a sound as interleaved stereo 16-bit samples that are either given at once or made when
 * first needed. A deferred clip knows its frame count from the start and holds a step that is
 * called until it yields the samples. pcm() makes them on the spot if they are not ready, and
 * PrepareInBackground tries to have them ready earlier. Both paths finish inside the one-time
 * guard produced_ and set ready_ last.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/IdleWork.h"
#include "engine/core/Platform.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

// Scales by 32767 on both sides, so -1 gives -32767 and silence stays 0; 0.5 gives 16383.5,
// rounded to 16384.
int16_t ToS16(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm)
    : name_(std::move(name)), frames_(pcm.size() / 2), pcm_(std::move(pcm)), ready_(true) {}

// The background task uses a bare this, so the members must outlive it.
AudioClip::~AudioClip() {
    std::lock_guard lock(backgroundMutex_);
    if (background_.valid()) background_.wait();
}

// Wraps produce as a step that finishes in a single call. Without produce the step stays empty,
// which Sliced treats as ready.
std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, size_t frames,
                                               std::function<std::vector<int16_t>()> produce) {
    Slice whole;
    if (produce) whole = [produce = std::move(produce)] { return std::optional(produce()); };
    return Sliced(std::move(name), frames, std::move(whole));
}

std::shared_ptr<AudioClip> AudioClip::Sliced(std::string name, size_t frames, Slice step) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(std::move(name), {}));
    clip->frames_ = frames;
    clip->step_ = std::move(step);
    // The constructor marked the clip ready; this takes that back when there is work to do.
    clip->ready_.store(frames == 0 || !clip->step_, std::memory_order_release);
    return clip;
}

int16_t AudioClip::Sample16(float v) {
    return ToS16(v);
}

// Cuts or pads with silence to the promised length: with 100 frames, 150 samples gain 50 zeros.
// Dropping step_ frees what it captured, so it must not be called after this.
void AudioClip::Keep(std::vector<int16_t> made) const {
    pcm_ = std::move(made);
    pcm_.resize(frames_ * 2, 0);
    step_ = nullptr;
}

// A caller that arrives while another thread is producing waits in call_once until the samples are
// there. The loop carries on from wherever earlier slices left the step.
void AudioClip::Produce() const {
    std::call_once(produced_, [this] {
        if (!ready_.load(std::memory_order_acquire)) {
            std::optional<std::vector<int16_t>> made;
            while (!made) made = step_();
            Keep(std::move(*made));
        }
        ready_.store(true, std::memory_order_release);
    });
}

const std::vector<int16_t>& AudioClip::pcm() const {
    if (!Ready()) Produce();
    return pcm_;
}

void AudioClip::PrepareInBackground() const {
    if (Ready()) return;
    std::lock_guard lock(backgroundMutex_);
    if constexpr (!platform::kThreads) {
        // In a page there are no threads: the slices run between frames, one frame's few
        // milliseconds at a time. Whoever reads pcm() before they end makes the rest at once.
        if (sliced_) return;
        sliced_ = true;
        // A weak pointer keeps the queued work from holding the clip alive; once the clip is gone,
        // the work reports itself done.
        std::weak_ptr<const AudioClip> self = weak_from_this();
        IdleWork::Add([self] {
            const auto clip = self.lock();
            // This test must come before the step: if pcm() has made the samples meanwhile, step_
            // is already empty.
            if (!clip || clip->Ready()) return true;
            std::optional<std::vector<int16_t>> made = clip->step_();
            if (!made) return false;
            // Nothing else runs on this thread, so nothing reads the samples while they are kept.
            std::call_once(clip->produced_, [&] {
                clip->Keep(std::move(*made));
                clip->ready_.store(true, std::memory_order_release);
            });
            return true;
        });
        return;
    }
    // The future is not consumed, so it stays valid after the task ends and repeated calls start
    // no second one.
    if (!background_.valid()) background_ = std::async(std::launch::async, [this] { Produce(); });
}

std::shared_ptr<AudioClip> AudioClip::FromMono(std::string name, const std::vector<float>& samples) {
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size() * 2);
    for (float s : samples) {
        const int16_t v = ToS16(s);
        pcm.push_back(v);
        pcm.push_back(v);
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

std::shared_ptr<AudioClip> AudioClip::FromStereo(std::string name, const std::vector<float>& interleaved) {
    std::vector<int16_t> pcm;
    pcm.reserve(interleaved.size() + 1);
    for (float s : interleaved) pcm.push_back(ToS16(s));
    // An odd count would leave half a frame at the end: 3 samples become 4, which is 2 frames.
    if (pcm.size() % 2) pcm.push_back(0);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<int16_t> interleaved) {
    if (interleaved.size() % 2) interleaved.push_back(0);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(interleaved)));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_AudioSpec wavFormat;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buf, &len)) {
        Log::Error("Cannot read the sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, 2,
                          kSampleRate) < 0) {
        SDL_FreeWAV(buf);
        Log::Error("Cannot convert the sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place and the data may grow on the way, so the buffer is len_mult times the
    // input: 1000 bytes with a factor of 2 need 2000.
    std::vector<uint8_t> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.len = static_cast<int>(len);
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Cannot convert the sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    // len_cvt is the size after a conversion and is set by SDL_ConvertAudio, so it counts only
    // when one ran.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    std::vector<int16_t> pcm(bytes / 2);
    std::memcpy(pcm.data(), work.data(), pcm.size() * 2);
    if (pcm.size() % 2) pcm.push_back(0);
    return std::shared_ptr<AudioClip>(new AudioClip(path, std::move(pcm)));
}

// Uses the frame count alone, so asking for the length does not make a deferred clip's samples.
float AudioClip::length() const {
    return static_cast<float>(frames()) / static_cast<float>(kSampleRate);
}

bool AudioClip::SaveWav(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        Log::Error("Cannot write the sound " + path);
        return false;
    }
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::vector<int16_t>& samples = pcm();
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes of WAVE, 24 of format block, 8 of data
    // header, then the samples. One frame has 4 data bytes, so 40 is written.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kSampleRate);
    u32(kSampleRate * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return static_cast<bool>(out);
}

}  // namespace engine
