#pragma once
// The sound output: SDL's audio device, fed by the game's own mixer of up to kVoices clips at once,
// each at a gain of its own. Open it once at start-up; when no sound device can be opened the game
// runs silent and says so in one log line. Sources work either way.
//
//   auto voice = engine::AudioDevice::Play(clip, /*loop=*/false, 0.8f);
//   engine::AudioDevice::SetGain(voice, 0.4f);
//   engine::AudioDevice::Stop(voice);

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

class AudioDevice {
  public:
    static constexpr int kVoices = 32;
    static constexpr int kSampleRate = 44100;

    // True when sound is heard; false (and one log line) when the game runs silent.
    static bool Open();
    static void Close();
    static bool IsOpen();

    // One clip playing on the device; 0 is no voice. A voice that ended, was stopped or lost its
    // device is stale: the calls below do nothing with it.
    using Voice = uint64_t;
    // Starts `clip` from its beginning at `gain` (0..1) on a free voice; 0 without a device, a
    // clip or a free voice. A deferred clip starts making its samples and is heard once they are there.
    static Voice Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain);
    static void Stop(Voice voice);
    static void SetGain(Voice voice, float gain);
    static bool IsPlaying(Voice voice);
    // Whether any voice plays `clip` now.
    static bool Plays(const AudioClip& clip);
    static void StopAll();
};

}  // namespace engine
