// The engine's sound without a device: a source keeps its clip's time and loops, and the mixer's
// group gains multiply down the tree.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;

std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    // Seconds times the sample rate gives the number of samples, so the clip lasts as long as
    // asked.
    return AudioClip::FromMono(
        name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f));
}

TEST(AudioSourceTest, WithoutADeviceTheSourceKeepsTimeAndLoops) {
    Runtime rt;
    rt.Scenes().Register(0, "Test", nullptr);
    rt.Scenes().LoadScene(0);
    rt.Step(0.1);
    auto* src = GameObject::Create("Src")->AddComponent<AudioSource>();
    src->clip = Tone("tick", 0.25f);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    // 0.3 s is more than the clip's 0.25 s, so without a loop the source has ended.
    rt.Step(0.3);
    EXPECT_FALSE(src->isPlaying());
    src->loop = true;
    src->Play();
    rt.Step(0.3);
    // Two steps make 0.6 s, which takes the loop past the clip's end twice.
    rt.Step(0.3);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioMixerTest, GroupGainsMultiplyDownTheTree) {
    AudioMixer mixer;
    auto* music = mixer.AddGroup("Music");
    auto* sdk = mixer.AddGroup("SdkMusic", music);
    mixer.ExposeVolume("AudioMusic", music);
    EXPECT_FALSE(mixer.SetFloat("Nope", 0));
    float v = 1;
    EXPECT_FALSE(mixer.GetFloat("Nope", v));
    // Volumes are in decibels: 10^(-6.0206 / 20) is 0.5. It is set on the parent and read at the
    // child.
    ASSERT_TRUE(mixer.SetFloat("AudioMusic", -6.0206f));
    EXPECT_NEAR(sdk->Gain(), 0.5f, 1e-3);
    // By the same formula -80 would leave 0.0001, but the group must be exactly silent.
    ASSERT_TRUE(mixer.SetFloat("AudioMusic", -80.0f));
    EXPECT_EQ(sdk->Gain(), 0.0f);
}

}  // namespace
