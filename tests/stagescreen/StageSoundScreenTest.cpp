// The stage screen's event sounds through the game's own mixer and sources, heard on SDL's disk
// audio driver: a row clear, each step of a chain and a level up start their sound in the frame
// they happen, on a mixer channel playing that clip, and the device's output carries it.

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "StageScreenFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "shell/GameAudio.h"
#include "shell/GameStageHost.h"
#include "shell/SoundManager.h"
#include "shell/art/GameSounds.h"
#include "support/TempDir.h"

namespace {

class StageSoundTest : public StageScreenTest {
  protected:
    testsupport::TempDir dir_;
    // Named after the process and the test, so tests running side by side do not write to one
    // file.
    std::filesystem::path output_;
    // Owns the groups the sources play through; declared before gameHost_, so it is destroyed
    // after it.
    std::unique_ptr<GameAudio> audio_;
    // Not owned: a component of the holder object, null until StartPlayWithSound runs.
    SoundManager* sound_ = nullptr;
    std::unique_ptr<GameStageHost> gameHost_;

    void SetUp() override {
        engine::Random::Seed(5);
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 5, 8, 1, 1.0f, 1.0f, 10),
                                               MakeLevel(2, 20, 5, 8, 1, 1.2f, 2.0f, 10)});
        output_ = dir_ / "sound.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        if (!engine::AudioDevice::Open()) GTEST_SKIP() << "SDL has no disk audio driver here";
    }
    void TearDown() override {
        gameHost_.reset();
        engine::AudioDevice::Close();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Play has begun; the game's sources play the screen's event sounds through the game's host.
    void StartPlayWithSound() {
        // Play starts before onEffect is set, so effects raised while starting make no sound.
        StartPlay();
        audio_ = std::make_unique<GameAudio>();
        engine::GameObject* holder = engine::GameObject::Create("Resource Manager");
        sound_ = holder->AddComponent<SoundManager>();
        sound_->MakeSources(audio_->musicGroup(), audio_->effectGroup());
        sound_->SetClips(GameSounds::Instance());
        GameStageHost::Links links;
        links.soundManager = sound_;
        gameHost_ = std::make_unique<GameStageHost>(links);
        // The lambda uses gameHost_ at each effect, so no frame may run once TearDown has reset
        // it.
        host.onEffect = [this](StageEffect e, int step) { gameHost_->PlayEffect(e, step); };
    }

    // Every column gets the same stack, so each entry makes one full row: {0} gives one row and
    // {0, 0, 0} gives three.
    void FillAll(const std::vector<int>& types) {
        for (int i = 0; i < 5; ++i) Fill(i, types);
    }

    // Asks the device for this very clip, not just for a busy channel. A source without a clip
    // counts as not playing.
    static bool ChannelPlays(const std::shared_ptr<engine::AudioClip>& clip) {
        return clip && engine::AudioDevice::Plays(*clip);
    }

    // Used as a mark before an event. A file that does not exist yet counts as 0, where file_size
    // alone would give the largest value of its type.
    std::uintmax_t OutputSize() const {
        std::error_code ec;
        const auto n = std::filesystem::file_size(output_, ec);
        return ec ? 0 : n;
    }

    // True once the device has written a sample above `floor` after byte `from` of its output
    // (the driver writes in real time, so this waits up to a second).
    bool OutputHeardAfter(std::uintmax_t from, int floor = 200) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < until) {
            // Opened anew on each pass, since a stream that has reached the end stays failed while
            // the file goes on growing. If nothing lies beyond the mark yet, the read fails and
            // the next pass tries again.
            std::ifstream in(output_, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(from));
            int16_t s = 0;
            // The absolute value lets either half of a wave count. The default floor of 200 is
            // about 0.6 percent of the 16-bit peak of 32767, so near-silence is not taken for a
            // sound.
            while (in.read(reinterpret_cast<char*>(&s), sizeof s))
                if (std::abs(static_cast<int>(s)) > floor) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Reached only after the full second, so a test that expects silence always takes that
        // long.
        return false;
    }

    // Steps frames until the host was asked for `effect`; returns how many frames that took (-1
    // when it never came within `maxFrames`). The asking happens inside the last frame.
    int FramesUntil(StageEffect effect, int maxFrames = 600) {
        for (int f = 1; f <= maxFrames; ++f) {
            // Taken anew for each frame, so an effect recorded before the call is not found again;
            // this is how the chain test tells step 3 from step 2.
            const size_t before = host.effects.size();
            Frame();
            // One frame may record several effects, so all the new ones are searched, not just the
            // last.
            for (size_t i = before; i < host.effects.size(); ++i)
                if (host.effects[i].first == effect) return f;
        }
        return -1;
    }
};

TEST_F(StageSoundTest, ARowClearStartsItsSoundInTheFrameTheRowGoes) {
    StartPlayWithSound();
    FillAll({0});
    // Marked before the row check, so earlier output cannot satisfy the check at the end.
    const std::uintmax_t mark = OutputSize();
    EXPECT_FALSE(ChannelPlays(sound_->rowClear->clip));
    // The row check a landing ring runs in its frame finds the row and starts its removal.
    stage->CheckHorizontalLineThenChangeState();
    // No frame has been stepped since the row check, so the effect and its sound come from within
    // that call.
    ASSERT_EQ(host.effects.size(), 1u);
    EXPECT_EQ(host.effects.back().first, StageEffect::RowClear);
    EXPECT_TRUE(ChannelPlays(sound_->rowClear->clip));
    EXPECT_TRUE(sound_->rowClear->isPlaying());
    EXPECT_TRUE(OutputHeardAfter(mark)) << "the disk device wrote only silence";
}

TEST_F(StageSoundTest, EachChainStepStartsAHigherClipInItsFrame) {
    StartPlayWithSound();
    // Three full rows: the direct check starts the first, reported as RowClear, and the other two
    // follow in later frames as chain steps 2 and 3.
    FillAll({0, 0, 0});
    stage->CheckHorizontalLineThenChangeState();
    ASSERT_EQ(host.effects.size(), 1u);
    EXPECT_EQ(host.effects.back().first, StageEffect::RowClear);
    for (int lines = 2; lines <= 3; ++lines) {
        const std::uintmax_t mark = OutputSize();
        // Stops the test when the step never comes, as FramesUntil then returns -1.
        ASSERT_GT(FramesUntil(StageEffect::ChainStep), 0) << lines;
        EXPECT_EQ(host.effects.back().second, lines);
        const auto& clip = GameSounds::Instance().ChainStep(lines);
        // One source serves all the steps and its clip is changed for each, so the clip is
        // compared as well as the channel.
        EXPECT_EQ(sound_->chainStep->clip, clip) << lines;
        EXPECT_TRUE(ChannelPlays(clip)) << lines;
        EXPECT_TRUE(OutputHeardAfter(mark)) << lines;
    }
    // If both steps shared one clip, the checks in the loop would still pass.
    EXPECT_NE(GameSounds::Instance().ChainStep(2), GameSounds::Instance().ChainStep(3));
}

TEST_F(StageSoundTest, ALevelUpStartsItsSoundInTheFrameTheLevelChanges) {
    StartPlayWithSound();
    // One line short of the level's ten, so the single row filled next brings level 2.
    stage->stageData()->Lines = 9;
    FillAll({0});
    stage->CheckHorizontalLineThenChangeState();
    int frames = 0;
    while (stage->stageData()->Level == 1 && frames < 600) {
        // The frame of the level change is not known beforehand, so the mark and the count are
        // renewed before each one.
        const std::uintmax_t mark = OutputSize();
        const size_t before = host.effects.size();
        Frame();
        ++frames;
        if (stage->stageData()->Level != 1) {
            // Exactly one new effect: the frame that changes the level reports nothing besides
            // LevelUp.
            ASSERT_EQ(host.effects.size(), before + 1);
            EXPECT_EQ(host.effects.back().first, StageEffect::LevelUp);
            EXPECT_TRUE(ChannelPlays(sound_->levelUp->clip));
            EXPECT_TRUE(OutputHeardAfter(mark));
        }
    }
    // Also catches a level that never changed in 600 frames, in which case the checks inside the
    // loop did not run.
    EXPECT_EQ(stage->stageData()->Level, 2);
}

TEST_F(StageSoundTest, TheEffectsVolumeSilencesTheEventSounds) {
    StartPlayWithSound();
    // Turns down the effects group, not the source: the clip still starts and isPlaying stays
    // true, while its effective volume is exactly 0.
    audio_->mixer().SetFloat("AudioEffect", -80);
    FillAll({0});
    const std::uintmax_t mark = OutputSize();
    stage->CheckHorizontalLineThenChangeState();
    ASSERT_EQ(host.effects.size(), 1u);
    EXPECT_TRUE(sound_->rowClear->isPlaying());
    EXPECT_EQ(sound_->rowClear->EffectiveVolume(), 0.0f);
    EXPECT_FALSE(OutputHeardAfter(mark)) << "a muted effect reached the device";
    // The music sources sit in the other group, so the effects volume does not govern them.
    EXPECT_EQ(sound_->rowClear->outputAudioMixerGroup, audio_->effectGroup());
    EXPECT_EQ(sound_->gameStageBGM->outputAudioMixerGroup, audio_->musicGroup());
    EXPECT_EQ(sound_->menuBGM->outputAudioMixerGroup, audio_->musicGroup());
}

// Which sound the screen asks the host for at each event (no device needed).
class StageEventSoundTest : public StageScreenTest {
  protected:
    void SetUp() override {
        engine::Random::Seed(5);
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 5, 8, 1, 1.0f, 1.0f, 10),
                                               MakeLevel(2, 20, 5, 8, 1, 1.2f, 2.0f, 10)});
    }
    // Counts over everything the host has recorded so far, not just the last frame.
    int Count(StageEffect effect) const {
        int n = 0;
        for (const auto& e : host.effects) n += e.first == effect ? 1 : 0;
        return n;
    }
};

TEST_F(StageEventSoundTest, AColumnWarnsOnceWhenItIsTwoRingsFromOverflowing) {
    StartPlay();
    // Ring type 1 never comes in a one-kind level, so no row of one colour forms over it.
    for (int ring = 1; ring <= 7; ++ring) {
        Fill(0, {1});
        EXPECT_EQ(Count(StageEffect::Danger), ring >= 6 ? 1 : 0) << ring << " rings of 8";
    }
}

TEST_F(StageEventSoundTest, AnOverflowingColumnSoundsWhenTheGameFails) {
    StartPlay();
    Fill(0, {1, 1, 1, 1, 1, 1, 1, 1});
    // Eight rings fill the column exactly, and that alone does not sound; the failure comes in the
    // frames that follow.
    EXPECT_EQ(Count(StageEffect::Overflow), 0);
    for (int f = 0; f < 1200 && stage->State() != StageState::SS_Fail; ++f) Frame();
    ASSERT_EQ(stage->State(), StageState::SS_Fail);
    EXPECT_EQ(Count(StageEffect::Overflow), 1);
}

TEST_F(StageEventSoundTest, AGoldRingSoundsWhenItsRowIsCleared) {
    StartPlay();
    for (int i = 0; i < 5; ++i) Fill(i, {0});
    // One gold ring in the middle column's place in the row, so one GoldRing is expected beside
    // the one RowClear.
    B(2)->torusList().front()->SetIsGold(true);
    stage->CheckHorizontalLineThenChangeState();
    EXPECT_EQ(Count(StageEffect::GoldRing), 0) << "the ring is paid when its row goes, half a second later";
    RunFor(0.6);
    EXPECT_EQ(Count(StageEffect::GoldRing), 1);
    EXPECT_EQ(Count(StageEffect::RowClear), 1);
}

// A refused move has a sound of its own, not the tick of a ring reaching the mover.
TEST_F(StageEventSoundTest, ARefusedMoveAsksForTheRefusalSoundNotTheTick) {
    StartPlay();
    Fill(0, {1, 2, 3});
    B(0)->ShiftMover();
    const int ticks = host.CountSounds("tick");
    B(0)->GestureDown();
    B(0)->GestureDown();  // kept
    B(0)->GestureDown();  // refused
    EXPECT_EQ(Count(StageEffect::Refused), 1);
    EXPECT_EQ(host.CountSounds("tick"), ticks + 1) << "only the ring that reached the mover ticked";
}

// The points of the finished game, the best score before it, and the one sound expected.
struct EndCase {
    int score;
    int best;
    StageEffect sound;
};

class StageEndSoundTest : public StageEventSoundTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(StageEndSoundTest, TheGameOverWindowSoundsANewBestOnlyForPointsAboveTheBest) {
    StartPlay();
    host.bestScore = GetParam().best;
    stage->stageData()->Score = GetParam().score;
    stage->ChangeState(StageState::SS_GameOver);
    Frame();
    // A single effect: the new best sound takes the place of the game over sound and is not added
    // to it.
    ASSERT_EQ(host.effects.size(), 1u);
    EXPECT_EQ(host.effects.back().first, GetParam().sound);
}

// The cases sit on the boundary: equal scores, 0 against 0 or 1000 against 1000, are no new best,
// while 10 against 0 is.
INSTANTIATE_TEST_SUITE_P(Ends, StageEndSoundTest,
                         ::testing::Values(EndCase{0, 0, StageEffect::GameOver},
                                           EndCase{500, 1000, StageEffect::GameOver},
                                           EndCase{1000, 1000, StageEffect::GameOver},
                                           EndCase{1500, 1000, StageEffect::NewBest},
                                           EndCase{10, 0, StageEffect::NewBest}));

}  // namespace
