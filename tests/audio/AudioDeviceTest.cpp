// Without a sound device the game runs silent: opening fails with one log line however often it
// is tried, and sources still keep their time.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"

namespace {

TEST(AudioDeviceTest, NoDeviceMeansSilenceAndOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioDevice::Open());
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
    rt.Step(0.2);
    EXPECT_FALSE(src->isPlaying());
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDeviceTest, ASilentDriverPlaysClipsThroughTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!engine::AudioDevice::Open()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    auto clip = engine::AudioClip::FromMono("beep", std::vector<float>(4410, 0.2f));
    {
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
        rt.Step(0.05);
        src->Stop();
        EXPECT_FALSE(engine::AudioDevice::Plays(*clip));
    }
    engine::AudioDevice::Close();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
