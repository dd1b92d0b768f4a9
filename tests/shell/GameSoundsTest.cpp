// The game's synthesized sounds and mixer: each clip has sound in it and the right length, the
// tune loops without a click, and every exposed switch silences what it should.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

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

// How often the clip crosses zero in a second: its pitch, near enough for clips of one voice.
float Crossings(const engine::AudioClip& c) {
    const auto& pcm = c.pcm();
    int n = 0;
    for (size_t i = 1; i < pcm.size(); ++i) n += (pcm[i - 1] < 0) != (pcm[i] < 0) ? 1 : 0;
    return n / c.length();
}

TEST(GameSoundsTest, EveryEventHasAnAudibleShortSoundThatStartsAndEndsSilent) {
    const GameSounds::Installation installed;
    GameSounds& s = GameSounds::Instance();
    std::vector<const engine::AudioClip*> clips = {
        s.rowClear.get(), s.goldRing.get(), s.levelUp.get(),    s.danger.get(),      s.overflow.get(),
        s.gameOver.get(), s.newBest.get(),  s.windowOpen.get(), s.windowClose.get(), s.refused.get()};
    ASSERT_EQ(s.chainSteps.size(), static_cast<size_t>(GameSounds::kChainSteps));
    for (const auto& c : s.chainSteps) clips.push_back(c.get());
    for (const engine::AudioClip* c : clips) {
        ASSERT_NE(c, nullptr);
        EXPECT_GT(Peak(*c), 0.3f) << c->name();
        EXPECT_LE(c->length(), 1.5f) << c->name();
        // No click at either end: the first and last samples are near silence.
        const auto& pcm = c->pcm();
        EXPECT_LT(std::abs(pcm.front()), 1200) << c->name();
        EXPECT_LT(std::abs(pcm.back()), 1200) << c->name();
    }
    // Window sounds are brief enough to play on every open and close.
    EXPECT_LT(s.windowOpen->length(), 0.2f);
    EXPECT_LT(s.windowClose->length(), 0.2f);
}

// A refused move must not sound like a ring reaching the mover: far lower, and short enough to
// follow every refused press.
TEST(GameSoundsTest, ARefusedMoveSoundsLowAndShortNotLikeTheTick) {
    const GameSounds::Installation installed;
    GameSounds& s = GameSounds::Instance();
    ASSERT_NE(s.refused, nullptr);
    EXPECT_NE(s.refused, s.tick);
    EXPECT_LT(Crossings(*s.refused), Crossings(*s.tick) / 4.0f);
    EXPECT_LT(s.refused->length(), 0.2f);
}

TEST(GameSoundsTest, EachChainStepSoundsHigherThanTheOneBefore) {
    const GameSounds::Installation installed;
    GameSounds& s = GameSounds::Instance();
    float previous = Crossings(*s.rowClear);
    for (int lines = 2; lines < 2 + GameSounds::kChainSteps; ++lines) {
        const float pitch = Crossings(*s.ChainStep(lines));
        EXPECT_GT(pitch, previous * 1.1f) << "chain step " << lines;
        previous = pitch;
    }
    // A longer chain than there are steps keeps the highest; below two lines the lowest stands in.
    EXPECT_EQ(s.ChainStep(40), s.chainSteps.back());
    EXPECT_EQ(s.ChainStep(1), s.chainSteps.front());
}

class TuneTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TuneTest, LastsAMinuteOrItsLengthAndLoopsWithoutAJump) {
    const GameSounds::Installation installed;
    GameSounds& s = GameSounds::Instance();
    const bool stage = std::string(GetParam()) == "stage";
    const engine::AudioClip& tune = stage ? *s.stageTune : *s.menuTune;
    EXPECT_NEAR(tune.length(), stage ? GameSounds::kTuneSeconds : GameSounds::kMenuTuneSeconds, 0.01f);
    if (stage) {
        EXPECT_GE(tune.length(), 60.0f);
    }
    EXPECT_GT(Peak(tune), 0.5f);
    const auto& pcm = tune.pcm();
    ASSERT_GT(pcm.size(), 8u);
    // The loop's last frame and its first join without a jump on either channel, and both are near
    // silence, so the repeat does not click.
    for (size_t ch : {size_t{0}, size_t{1}}) {
        const int first = pcm[ch];
        const int last = pcm[pcm.size() - 2 + ch];
        EXPECT_LT(std::abs(last - first), 600) << "channel " << ch;
        EXPECT_LT(std::abs(first), 1200) << "channel " << ch;
        EXPECT_LT(std::abs(last), 1200) << "channel " << ch;
    }
    // No sample-to-sample jump anywhere near the seam either (the last tenth of a second).
    int jump = 0;
    for (size_t i = pcm.size() - 2 * 4410; i + 2 < pcm.size(); ++i)
        jump = std::max(jump, std::abs(pcm[i + 2] - pcm[i]));
    EXPECT_LT(jump, 6000);
}

INSTANTIATE_TEST_SUITE_P(GameSoundsTest, TuneTest, ::testing::Values("stage", "menu"));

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
