// The game's synthesized sounds and mixer: each clip has sound in it and the right length, the
// tune loops without a click, and every exposed switch silences what it should.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "shell/GameAudio.h"
#include "shell/art/GameSounds.h"

namespace {

float Peak(const engine::AudioClip& c) {
    int m = 0;
    for (int16_t s : c.pcm()) m = std::max(m, std::abs(static_cast<int>(s)));
    return m / 32767.0f;
}

TEST(GameSoundsTest, EveryClipIsAudibleAndShort) {
    const GameSounds::Installation installed;
    GameSounds& s = GameSounds::Instance();
    for (const auto* c : {s.tick.get(), s.tock.get(), s.buttonClick.get()}) {
        ASSERT_NE(c, nullptr);
        EXPECT_GT(Peak(*c), 0.3f) << c->name();
        EXPECT_LT(c->length(), 0.15f) << c->name();
    }
    EXPECT_NEAR(s.stageTune->length(), GameSounds::kTuneSeconds, 0.01f);
    EXPECT_GT(Peak(*s.stageTune), 0.5f);
}

TEST(GameSoundsTest, TheTuneLoopsWithoutAJump) {
    const GameSounds::Installation installed;
    const auto& pcm = GameSounds::Instance().stageTune->pcm();
    ASSERT_GT(pcm.size(), 8u);
    // The last and first frames are near silence on both channels, so the loop does not click.
    for (size_t k : {size_t{0}, size_t{1}, pcm.size() - 2, pcm.size() - 1})
        EXPECT_LT(std::abs(pcm[k]), 1200) << k;
}

TEST(GameSoundsTest, EachSwitchSilencesItsBranch) {
    engine::Runtime rt;
    GameAudio audio;
    engine::AudioMixer& m = audio.mixer();
    for (const char* p : {"AudioMusic", "AudioEffect", "VolumeMusic", "VolumeSound"}) {
        float v = 1;
        EXPECT_TRUE(m.GetFloat(p, v)) << p;
        EXPECT_EQ(v, 0.0f);
    }
    engine::AudioMixerGroup* sdkMusic = m.FindGroup("SdkMusic");
    engine::AudioMixerGroup* sdkSound = m.FindGroup("SdkSound");
    ASSERT_TRUE(sdkMusic && sdkSound);
    m.SetFloat("AudioMusic", -80);
    EXPECT_EQ(sdkMusic->Gain(), 0.0f);
    EXPECT_EQ(sdkSound->Gain(), 1.0f);
    m.SetFloat("AudioMusic", 0);
    m.SetFloat("VolumeSound", -80);
    EXPECT_EQ(sdkSound->Gain(), 0.0f);
    EXPECT_EQ(audio.effectGroup()->Gain(), 1.0f);
}

}  // namespace
