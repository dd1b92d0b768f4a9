#pragma once
// A sound held in memory as 16-bit stereo samples at 44.1 kHz, made from synthesized samples or
// read from a WAV file. Clips are shared between sources through std::shared_ptr.
//
//   std::vector<float> mono = Synthesize();   // -1..1 at 44100 samples a second
//   auto tick = engine::AudioClip::FromMono("tick", mono);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;

    static std::shared_ptr<AudioClip> FromMono(std::string name, const std::vector<float>& samples);
    static std::shared_ptr<AudioClip> FromStereo(std::string name, const std::vector<float>& interleaved);
    // 16-bit samples as they are, left and right interleaved (an odd count gets a silent last one).
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<int16_t> interleaved);
    // Null (and a log line) when the file cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const;  // seconds
    size_t frames() const { return pcm_.size() / 2; }
    const std::vector<int16_t>& pcm() const { return pcm_; }
    // Writes the clip as a 16-bit stereo WAV file.
    bool SaveWav(const std::string& path) const;

    // Device side: the mixer's chunk over the samples (null without a sound device).
    Mix_Chunk* Chunk();

  private:
    AudioClip(std::string name, std::vector<int16_t> pcm);

    std::string name_;
    std::vector<int16_t> pcm_;
    Mix_Chunk* chunk_ = nullptr;
    uint64_t chunkEpoch_ = 0;
};

}  // namespace engine
