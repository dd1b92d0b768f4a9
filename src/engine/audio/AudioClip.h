#pragma once
// A sound held in memory as 16-bit stereo samples at 44.1 kHz, made from synthesized samples or
// read from a WAV file. Clips are shared between sources through std::shared_ptr.
//
//   std::vector<float> mono = Synthesize();   // -1..1 at 44100 samples a second
//   auto tick = engine::AudioClip::FromMono("tick", mono);
//
// A deferred clip knows its length but makes its samples only when they are first needed (heard on
// a sound device, or read through pcm()): a silent run never holds a minute of music in memory.

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
  public:
    static constexpr int kSampleRate = 44100;

    static std::shared_ptr<AudioClip> FromMono(std::string name, const std::vector<float>& samples);
    static std::shared_ptr<AudioClip> FromStereo(std::string name, const std::vector<float>& interleaved);
    // 16-bit samples as they are, left and right interleaved (an odd count gets a silent last one).
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<int16_t> interleaved);
    // Null (and a log line) when the file cannot be read.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // `frames` stereo frames that `produce` makes (interleaved 16-bit samples) the first time they
    // are needed; what it returns is cut or padded with silence to that length.
    static std::shared_ptr<AudioClip> Deferred(std::string name, size_t frames,
                                               std::function<std::vector<int16_t>()> produce);
    // A deferred clip made a slice at a time: each call of `step` does a slice and returns the
    // samples once the last is done (nothing before). Where there are no threads, preparing it in
    // the background runs the slices between frames (engine::IdleWork) instead of all at once.
    using Slice = std::function<std::optional<std::vector<int16_t>>()>;
    static std::shared_ptr<AudioClip> Sliced(std::string name, size_t frames, Slice step);
    // A sample from -1..1 as the clips hold it.
    static int16_t Sample16(float v);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const;  // seconds
    size_t frames() const { return frames_; }
    // The samples, made now when the clip is deferred and they are not there yet.
    const std::vector<int16_t>& pcm() const;
    // True once the samples are in memory (always for a clip that is not deferred).
    bool Ready() const { return ready_.load(std::memory_order_acquire); }
    // Starts making a deferred clip's samples on a thread of its own (once; in a page, between
    // frames); the sound device plays the clip from the moment they are there.
    void PrepareInBackground() const;
    // Writes the clip as a 16-bit stereo WAV file.
    bool SaveWav(const std::string& path) const;

  private:
    AudioClip(std::string name, std::vector<int16_t> pcm);
    void Produce() const;
    void Keep(std::vector<int16_t> made) const;

    std::string name_;
    size_t frames_ = 0;
    mutable std::vector<int16_t> pcm_;
    mutable Slice step_;
    mutable std::once_flag produced_;
    mutable std::atomic<bool> ready_{false};
    mutable std::mutex backgroundMutex_;
    mutable std::future<void> background_;
    mutable bool sliced_ = false;  // its slices wait between frames (no threads)
};

}  // namespace engine
