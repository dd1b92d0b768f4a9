#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

int16_t ToS16(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(v * 32767.0f));
}

// Converted samples for the open device, kept alive as long as the chunk.
struct DeviceBuffer {
    std::vector<uint8_t> bytes;
};

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm)
    : name_(std::move(name)), pcm_(std::move(pcm)) {}

namespace {

// The chunk's samples are ours (QuickLoad does not copy them); the chunk may outlive its device,
// whose channels were halted when it closed.
void FreeChunk(Mix_Chunk* chunk) {
    if (!chunk) return;
    Uint8* buffer = chunk->abuf;
    const bool ours = chunk->allocated == 0;
    Mix_FreeChunk(chunk);
    if (ours) SDL_free(buffer);
}

}  // namespace

AudioClip::~AudioClip() {
    FreeChunk(chunk_);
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
    std::vector<uint8_t> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.len = static_cast<int>(len);
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("Cannot convert the sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    std::vector<int16_t> pcm(bytes / 2);
    std::memcpy(pcm.data(), work.data(), pcm.size() * 2);
    if (pcm.size() % 2) pcm.push_back(0);
    return std::shared_ptr<AudioClip>(new AudioClip(path, std::move(pcm)));
}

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
    const uint32_t dataBytes = static_cast<uint32_t>(pcm_.size() * 2);
    out.write("RIFF", 4);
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
    out.write(reinterpret_cast<const char*>(pcm_.data()), dataBytes);
    return static_cast<bool>(out);
}

Mix_Chunk* AudioClip::Chunk() {
    if (!AudioDevice::IsOpen() || pcm_.empty()) return nullptr;
    if (chunk_ && chunkEpoch_ == AudioDevice::Epoch()) return chunk_;
    FreeChunk(chunk_);
    chunk_ = nullptr;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return nullptr;
    SDL_AudioCVT cvt;
    const int need =
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, kSampleRate, format, static_cast<Uint8>(channels), freq);
    if (need < 0) return nullptr;
    const size_t len = pcm_.size() * 2;
    Uint8* buf = static_cast<Uint8*>(SDL_malloc(len * static_cast<size_t>(std::max(1, cvt.len_mult))));
    if (!buf) return nullptr;
    std::memcpy(buf, pcm_.data(), len);
    Uint32 outLen = static_cast<Uint32>(len);
    if (need > 0) {
        cvt.buf = buf;
        cvt.len = static_cast<int>(len);
        if (SDL_ConvertAudio(&cvt) != 0) {
            SDL_free(buf);
            return nullptr;
        }
        outLen = static_cast<Uint32>(cvt.len_cvt);
    }
    chunk_ = Mix_QuickLoad_RAW(buf, outLen);
    if (!chunk_) {
        SDL_free(buf);
        return nullptr;
    }
    chunkEpoch_ = AudioDevice::Epoch();
    return chunk_;
}

}  // namespace engine
