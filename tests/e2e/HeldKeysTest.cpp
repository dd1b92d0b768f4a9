// The play keys as a player holds them: real SDL key events through a headless window's event pump
// into the stage scene the game builds. A held Right crosses every column of Hard one at a time
// (a step on the press, the next after the repeat delay, then one per interval), the system's own
// repeats of the held key add nothing, and A/D, S/W and P work like the arrows and Escape.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "stage/Bucket.h"
#include "stage/Mover.h"
#include "stage/StageKeyboard.h"
#include "stagescreen/StageScreenFixture.h"

namespace {

class HeldKeysTest : public StageScreenTest {
  protected:
    engine::Display display;

    void SetUp() override {
        StageScreenTest::SetUp();
        // Hard: 7 columns of 12, slow rings so nothing overflows while the keys are held.
        host.SetLevels(LevelDifficulty::Hard, {MakeLevel(1, 10, 7, 12, 3, 0.2f)});
        host.difficulty = LevelDifficulty::Hard;
        Load();
        engine::DisplayOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        ASSERT_TRUE(display.Open(rt, o));
        engine::Input::Reset();
        Frames(3);
        ASSERT_EQ(stage->State(), StageState::SS_Play);
        ASSERT_EQ(stage->bucketList().size(), 7u);
    }
    void TearDown() override { display.Close(); }

    static void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Tap(SDL_Keycode key) {
        PushKey(key, true);
        Frame();
        PushKey(key, false);
        Frame();
    }
    float MoverX() const { return stage->mover_->transform().LocalPosition().x; }
    std::vector<float> ColumnsInScreenOrder() const {
        std::vector<float> xs;
        for (Bucket* b : stage->bucketList()) xs.push_back(b->transform().LocalPosition().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    // Holds a key for `seconds`, the system repeating it every other frame as a desktop does;
    // returns the mover's x after each frame.
    std::vector<float> Hold(SDL_Keycode key, double seconds) {
        std::vector<float> xs;
        PushKey(key, true);
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (i > 0 && i % 2 == 0) PushKey(key, true, true);
            Frame();
            xs.push_back(MoverX());
        }
        PushKey(key, false);
        Frame();
        return xs;
    }
};

TEST_F(HeldKeysTest, AHeldRightCrossesAllSevenColumnsOfHardOneAtATimeAtASteadyRate) {
    const std::vector<float> columns = ColumnsInScreenOrder();
    Hold(SDLK_LEFT, 1.5);
    ASSERT_FLOAT_EQ(MoverX(), columns.front()) << "a held Left reaches the leftmost column";

    const engine::KeyRepeat timing;  // the defaults: nothing stored in this test's preferences
    const std::vector<float> xs = Hold(SDLK_RIGHT, 1.5);
    // The frames on which the mover stepped, and where to.
    std::vector<int> stepFrames;
    std::vector<float> visited{columns.front()};
    for (size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] != visited.back()) {
            stepFrames.push_back(static_cast<int>(i));
            visited.push_back(xs[i]);
        }
    }
    EXPECT_EQ(visited, columns) << "every column, left to right, none skipped";
    ASSERT_EQ(stepFrames.size(), 6u);
    EXPECT_EQ(stepFrames[0], 0) << "the press moves at once";
    const int delay = static_cast<int>(timing.delay_s / kFrame + 0.5);
    const int interval = static_cast<int>(timing.interval_s / kFrame + 0.5);
    EXPECT_NEAR(stepFrames[1] - stepFrames[0], delay, 1) << "the first repeat waits for the delay";
    for (size_t i = 2; i < stepFrames.size(); ++i)
        EXPECT_NEAR(stepFrames[i] - stepFrames[i - 1], interval, 1) << "step " << i;
    // Held on at the right end, it stays there.
    EXPECT_FLOAT_EQ(xs.back(), columns.back());
}

TEST_F(HeldKeysTest, LettersWorkLikeTheArrowsAndPPausesAndResumes) {
    const std::vector<float> columns = ColumnsInScreenOrder();
    Hold(SDLK_a, 1.5);
    EXPECT_FLOAT_EQ(MoverX(), columns.front());
    Tap(SDLK_d);
    EXPECT_FLOAT_EQ(MoverX(), columns[1]);
    Tap(SDLK_RIGHT);
    EXPECT_FLOAT_EQ(MoverX(), columns[2]);
    // No menu focus while the game is played: Enter and Space belong to the play field.
    EXPECT_EQ(engine::EventSystem::Focused(), nullptr);

    Tap(SDLK_p);
    EXPECT_EQ(stage->State(), StageState::SS_Option);
    const float x = MoverX();
    Tap(SDLK_d);
    EXPECT_FLOAT_EQ(MoverX(), x) << "nothing moves while paused";
    // The pause panel opens on Resume: Space resumes.
    ASSERT_NE(engine::EventSystem::Focused(), nullptr);
    EXPECT_EQ(engine::EventSystem::Focused()->gameObject().name(), "ResumeButton");
    Tap(SDLK_SPACE);
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    Tap(SDLK_p);
    EXPECT_EQ(stage->State(), StageState::SS_Option);
    Tap(SDLK_p);
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    Tap(SDLK_ESCAPE);
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Option);
    Tap(SDLK_RETURN);
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
}

TEST_F(HeldKeysTest, SPullsTheBottomRingIntoTheCartAndWPushesItBack) {
    const int column = engine::FindObjectOfType<StageKeyboard>()->MoverColumn();
    Fill(column, {0, 1});
    const int inBucket = B(column)->Count();
    Tap(SDLK_s);
    EXPECT_EQ(stage->mover_->Count(), 1);
    EXPECT_EQ(B(column)->Count(), inBucket - 1);
    Frames(20);  // the bucket re-aligns
    Tap(SDLK_w);
    EXPECT_EQ(stage->mover_->Count(), 0);
    EXPECT_EQ(B(column)->Count(), inBucket);
}

}  // namespace
