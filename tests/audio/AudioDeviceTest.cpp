// Without a sound device the game runs silent: opening fails with one log line however often it
// is tried, and sources still keep their time.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "support/TempDir.h"

namespace {

TEST(AudioDeviceTest, NoDeviceMeansSilenceAndOneLogLine) {
    // SDL looks at this variable when audio is opened, so it has to be set before the first Open.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioDevice::Open());
    // The second try must fail like the first without adding a log line, which the count of 1
    // below proves.
    EXPECT_FALSE(engine::AudioDevice::Open());
    EXPECT_FALSE(engine::AudioDevice::IsOpen());
    EXPECT_EQ(log.Count("the game runs silent"), 1);

    engine::Runtime rt;
    rt.Scenes().Register(0, "Test", nullptr);
    rt.Scenes().LoadScene(0);
    rt.Step(0.1);
    auto* src = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    src->clip = engine::AudioClip::FromMono("beep", std::vector<float>(4410, 0.2f));
    src->Play();
    EXPECT_FALSE(engine::AudioDevice::Plays(*src->clip));
    EXPECT_TRUE(src->isPlaying());
    // 4410 samples at 44100 a second last 0.1 s, so a step of 0.2 s runs past the end and the
    // source stops by its own clock, with no voice in the device.
    rt.Step(0.2);
    EXPECT_FALSE(src->isPlaying());
    // The environment belongs to the whole process; left set, the bad driver name would make later
    // tests run without a device.
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDeviceTest, ASilentDriverPlaysClipsThroughTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!engine::AudioDevice::Open()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    // Made outside the block so that the clip outlives the runtime and its source.
    auto clip = engine::AudioClip::FromMono("beep", std::vector<float>(4410, 0.2f));
    {
        // The runtime ends with this block, so the source is gone before the device is closed
        // below.
        engine::Runtime rt;
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.1);
        auto* src = engine::GameObject::Create("Tick")->AddComponent<engine::AudioSource>();
        src->clip = clip;
        src->volume = 0.5f;
        src->Play();
        EXPECT_TRUE(src->isPlaying());
        EXPECT_TRUE(engine::AudioDevice::Plays(*clip));
        // This is half of the clip's 0.1 s on the game's clock, so the source has not run out when
        // Stop is called.
        rt.Step(0.05);
        src->Stop();
        EXPECT_FALSE(engine::AudioDevice::Plays(*clip));
    }
    engine::AudioDevice::Close();
    unsetenv("SDL_AUDIODRIVER");
}

// The mixer's own arithmetic, on SDL's disk driver: a voice is heard at its gain, two voices add
// up (clipped to 16 bits), a looping one wraps around, and a deferred clip is heard once it is made.
class MixerOnDisk : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    std::string path;
    void SetUp() override {
        path = dir / "mixer.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // SDL's disk driver writes the mixed samples to this file instead of a sound card; both
        // variables must be set before Open.
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        if (!engine::AudioDevice::Open()) GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    // Runs after a skip in SetUp too. The device closes here, before the member dir is destroyed,
    // so nothing writes into a folder being deleted.
    void TearDown() override {
        engine::AudioDevice::Close();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // The device's samples once it wrote at least `frames` frames (waits up to two seconds).
    std::vector<int16_t> Written(size_t frames) const {
        std::vector<int16_t> out;
        // Two samples make a frame, hence frames * 2. After 200 waits of 10 ms the loop gives up
        // and returns what there is, so a caller that needs the full length must check it.
        for (int i = 0; i < 200 && out.size() < frames * 2; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(path, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
            // A frame is two 16-bit samples, 4 bytes. If 10 bytes are there, 10 / 4 * 2 gives 4
            // samples and the half-written third frame is dropped.
            out.resize(bytes.size() / 4 * 2);  // whole frames
            std::memcpy(out.data(), bytes.data(), out.size() * sizeof(int16_t));
        }
        return out;
    }
    // With the same value in each frame, a test need not know which part of the clip the device
    // has reached.
    static std::shared_ptr<engine::AudioClip> Constant(int16_t left, int16_t right, size_t frames) {
        std::vector<int16_t> pcm;
        for (size_t i = 0; i < frames; ++i) pcm.insert(pcm.end(), {left, right});
        return engine::AudioClip::FromPcm("constant", std::move(pcm));
    }
};

TEST_F(MixerOnDisk, VoicesAreHeardAtTheirGainAddedAndClipped) {
    engine::AudioDevice::StopAll();
    const auto a = Constant(20000, -8000, 44100);
    // Same samples but a clip of its own, so that Plays can tell the two voices apart.
    const auto b = Constant(20000, -8000, 44100);
    const auto va = engine::AudioDevice::Play(a, false, 0.5f);
    ASSERT_NE(va, 0u);
    EXPECT_TRUE(engine::AudioDevice::IsPlaying(va));
    EXPECT_TRUE(engine::AudioDevice::Plays(*a));
    const std::vector<int16_t> one = Written(4096);
    ASSERT_GE(one.size(), 8192u);
    // Looks for one frame where both channels match within 1, which allows for rounding. Where the
    // voice starts in the file depends on the device's timing, so no fixed position is checked.
    const auto heard = [](const std::vector<int16_t>& s, int16_t l, int16_t r) {
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            if (std::abs(s[i] - l) <= 1 && std::abs(s[i + 1] - r) <= 1) return true;
        return false;
    };
    // At gain 0.5, 20000 becomes 10000 and -8000 becomes -4000.
    EXPECT_TRUE(heard(one, 10000, -4000));
    engine::AudioDevice::SetGain(va, 1.0f);
    const auto vb = engine::AudioDevice::Play(b, false, 1.0f);
    ASSERT_NE(vb, 0u);
    // one.size() / 2 turns samples into frames. Asking for 8192 frames beyond those already read
    // ensures that output mixed after the change is included.
    const std::vector<int16_t> two = Written(one.size() / 2 + 8192);
    // The left channel adds up to 40000 and is clipped to 32767; the right one, -16000, fits and
    // stays exact.
    EXPECT_TRUE(heard(two, 32767, -16000));
    engine::AudioDevice::Stop(va);
    EXPECT_FALSE(engine::AudioDevice::IsPlaying(va));
    EXPECT_FALSE(engine::AudioDevice::Plays(*a));
    engine::AudioDevice::SetGain(va, 0.1f);  // a stale voice: nothing happens
    EXPECT_TRUE(engine::AudioDevice::Plays(*b));
}

TEST_F(MixerOnDisk, ALoopingVoiceWrapsAndAShortOneEnds) {
    const auto shortClip = Constant(1000, 1000, 64);
    const auto looping = Constant(3000, 3000, 64);
    const auto once = engine::AudioDevice::Play(shortClip, false, 1.0f);
    const auto loops = engine::AudioDevice::Play(looping, true, 1.0f);
    // 8192 frames are 128 times the clips' 64. While both voices sound the sum is 4000, so a last
    // frame of 3000 means that only the looping one is left.
    const std::vector<int16_t> out = Written(8192);
    ASSERT_GE(out.size(), 16384u);
    EXPECT_FALSE(engine::AudioDevice::IsPlaying(once));
    EXPECT_TRUE(engine::AudioDevice::IsPlaying(loops));
    // Long after both clips' length the looping one is still heard, alone.
    EXPECT_EQ(out[out.size() - 2], 3000);
    engine::AudioDevice::Stop(loops);
}

TEST_F(MixerOnDisk, ADeferredClipIsMadeOffTheCallerAndHeardOnceThere) {
    // Holds the clip's maker back until the test lets it go. The maker refers to this local, so it
    // must be released before the test returns.
    std::atomic<bool> release{false};
    const auto clip = engine::AudioClip::Deferred("late", 44100, [&] {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::vector<int16_t>(44100 * 2, 5000);
    });
    EXPECT_FALSE(clip->Ready());
    // The length comes from the 44100 frames announced, before any sample exists.
    EXPECT_NEAR(clip->length(), 1.0f, 1e-6f);
    const auto voice = engine::AudioDevice::Play(clip, false, 1.0f);  // returns at once
    ASSERT_NE(voice, 0u);
    EXPECT_FALSE(clip->Ready());
    const std::vector<int16_t> silent = Written(2048);
    // A voice whose clip is not made yet adds zeros, and the device keeps writing meanwhile.
    for (int16_t s : silent) ASSERT_EQ(s, 0);
    release.store(true);
    const std::vector<int16_t> later = Written(silent.size() / 2 + 8192);
    EXPECT_TRUE(clip->Ready());
    // The left sample of the last whole frame, taken as late as possible because the voice starts
    // some time after the release.
    EXPECT_EQ(later[later.size() - 2], 5000);
    engine::AudioDevice::Stop(voice);
}

}  // namespace
