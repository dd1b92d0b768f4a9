// Both input modes through the touch sensor's pointer handlers: taps, drags, flicks, releases
// above and below the bucket base, and presses outside the columns.

#include "StageFixture.h"

namespace {

// In touch mode the height of the release picks the move: at 0.5 a ring is pulled down out of the
// bucket, at -3 the mover's top ring is pushed up.
constexpr float kBucketY = 0.5f;  // well inside the bucket area
constexpr float kMoverY = -3.0f;  // below the bucket base, over the mover

// Calls the sensor's handlers directly, so no game time passes between two calls unless the test
// steps frames itself. Tests that depend on gesture speed or on a running re-alignment rely on
// this.
class InputTest : public StageTest {
  protected:
    StageTouchSensor* sensor() const { return stage->touchSensor; }
    float MoverX() const { return stage->mover_->transform().LocalPosition().x; }
    // Has to come before Drag and Up: it stores the press position that both of them send along
    // with the current one.
    void Down(float x, float y) {
        press_ = {x, y};
        sensor()->OnPointerDown(At(x, y, x, y));
    }
    void Drag(float x, float y) { sensor()->OnDrag(At(x, y, press_.x, press_.y)); }
    void Up(float x, float y) { sensor()->OnPointerUp(At(x, y, press_.x, press_.y)); }
    // Eight frames at 60 a second are about 0.13 s, which covers the 0.06 s of waits even though
    // each wait ends on a whole frame.
    void Settle() { Frames(8); }  // a gesture's re-alignment takes three steps of 0.02 s

    engine::Vector2 press_;
};

// ---- Touch mode -------------------------------------------------------------------------------

class TouchInputTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        // Set before StartPlay, after which the sensor holds the touch input instead of the swipe
        // input.
        host.useSwipe = false;
    }
};

// Press and release lie over different columns to separate their roles. The press at 0.9 places
// the mover under bucket 1, while the release at -0.9 picks bucket 2 as the source, so its bottom
// ring 4 leaves and 5 stays.
TEST_F(TouchInputTest, PressMovesTheMoverAndReleaseOnABucketPullsItsBottomRing) {
    StartPlay();
    ASSERT_NE(dynamic_cast<GameStageManager::StageInputTouch*>(sensor()->stageInput()), nullptr);
    Fill(2, {4, 5});
    Down(0.9f, kBucketY);
    EXPECT_NEAR(MoverX(), 0.9f, 1e-6f) << "the mover goes under the pressed column";
    Drag(-0.9f, kBucketY);
    EXPECT_NEAR(MoverX(), 0.9f, 1e-6f) << "a drag does nothing in touch mode";
    Up(-0.9f, kBucketY);
    ASSERT_EQ(stage->mover_->Count(), 1);
    EXPECT_EQ(stage->mover_->torusStack().back()->TypeId(), 4);
    EXPECT_EQ(Types(2), (std::vector<int>{5}));
    EXPECT_NEAR(MoverX(), 0.9f, 1e-6f) << "the release does not move the mover";
    EXPECT_EQ(host.CountSounds("tick"), 1);
}

// The first gesture only loads the mover with ring 3 from bucket 1. The second is released below
// the base in column 0, so ring 3 enters at the bottom and {1, 2} becomes {3, 1, 2}.
TEST_F(TouchInputTest, ReleaseBelowTheBucketBasePushesTheMoversTopRingUp) {
    StartPlay();
    Fill(1, {3});
    Down(0.9f, kBucketY);
    Up(0.9f, kBucketY);
    Settle();
    Fill(0, {1, 2});
    Down(0.0f, kBucketY);
    Up(0.0f, kMoverY);
    Settle();
    EXPECT_EQ(Types(0), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(stage->mover_->Count(), 0);
    EXPECT_EQ(host.CountSounds("tock"), 1);
    // Position is checked after Settle, when the re-alignment has brought the new bottom ring to
    // the lowest slot at 0.2.
    EXPECT_EQ(B(0)->torusList().front()->PosY(), 0.2f);
}

// The mover is loaded first, so that an accepted release at -4.0 would show: it lies below the
// base and would otherwise push the ring out.
TEST_F(TouchInputTest, PressesAndReleasesOutsideTheColumnsAreIgnored) {
    StartPlay();
    Fill(1, {3});
    Down(0.9f, kBucketY);
    Up(0.9f, kBucketY);
    Settle();
    Down(4.0f, kBucketY);  // column 7 of a three-bucket board
    EXPECT_NEAR(MoverX(), 0.9f, 1e-6f);
    Up(-4.0f, kMoverY);
    EXPECT_EQ(stage->mover_->Count(), 1);
}

TEST_F(TouchInputTest, AMoveDuringTheRealignmentIsKeptAndGesturesOutsidePlayRefused) {
    engine::LogCapture capture;
    StartPlay();
    Fill(0, {1, 2, 3});
    Down(0.0f, kBucketY);
    Up(0.0f, kBucketY);
    // No frame runs since the last release, so bucket 0 is still re-aligning when this second pull
    // arrives. It is stored, not dropped.
    Down(0.0f, kBucketY);
    Up(0.0f, kBucketY);
    EXPECT_TRUE(capture.Contains("GestureDown() isAligning true: kept for the end of the re-alignment"));
    EXPECT_EQ(stage->mover_->Count(), 1) << "the second move waits for the re-alignment";
    Settle();
    EXPECT_EQ(stage->mover_->Count(), 2) << "and is played when it ends";
    // The stored move starts a re-alignment of its own, which has to finish before the pause
    // below.
    Settle();

    stage->OnOptionButtonClick();
    Frame();
    ASSERT_EQ(stage->State(), StageState::SS_Option);
    // During the pause, press and release differ: the press still positions the mover, but the
    // release is refused with a log line and the mover keeps its two rings.
    Down(-0.9f, kBucketY);
    EXPECT_NEAR(MoverX(), -0.9f, 1e-6f) << "the mover still moves";
    Up(0.0f, kMoverY);
    EXPECT_TRUE(capture.Contains("GestureUp() stageManager_.State != StageState.SS_Play"));
    EXPECT_EQ(stage->mover_->Count(), 2);
}

// Covers both limits. The mover takes six of the seven rings and leaves one in bucket 0; then a
// push into bucket 1, already holding eight, changes neither count.
TEST_F(TouchInputTest, AFullMoverAndAFullBucketRefuseSilently) {
    StartPlay();
    Fill(0, {1, 1, 1, 1, 1, 1, 1});
    for (int i = 0; i < 7; ++i) {
        Down(0.0f, kBucketY);
        Up(0.0f, kBucketY);
        // Each pull must finish re-aligning first, otherwise the next one would be stored or
        // refused for that reason and not because the mover is full.
        Settle();
    }
    EXPECT_EQ(stage->mover_->Count(), 6) << "the seventh ring stays in its bucket";
    EXPECT_EQ(B(0)->Count(), 1);
    Fill(1, {2, 2, 2, 2, 2, 2, 2, 2});
    Down(0.9f, kBucketY);
    Up(0.9f, kMoverY);
    Settle();
    EXPECT_EQ(B(1)->Count(), 8);
    EXPECT_EQ(stage->mover_->Count(), 6);
}

// ---- Swipe mode -------------------------------------------------------------------------------

using SwipeInputTest = InputTest;

// Needs no setup for the mode, since the fixture's host starts with swipe input. Press and release
// share one point, so there is no direction to act on.
TEST_F(SwipeInputTest, ATapMovesTheMoverButMovesNoRing) {
    StartPlay();
    ASSERT_NE(dynamic_cast<GameStageManager::StageInputSwipe*>(sensor()->stageInput()), nullptr);
    Fill(2, {4});
    Down(-0.9f, kBucketY);
    Up(-0.9f, kBucketY);
    EXPECT_NEAR(MoverX(), -0.9f, 1e-6f);
    EXPECT_EQ(stage->mover_->Count(), 0);
    EXPECT_EQ(B(2)->Count(), 1);
}

// A vertical swipe acts during the drag, as soon as the distance is passed, and not at the
// release. The press then counts as used: dragging from 0.5 to 1.5 below takes no second ring.
// Only the next Down allows another move.
TEST_F(SwipeInputTest, VerticalSwipesMoveOneRingPerPress) {
    StartPlay();
    Fill(1, {4, 5, 6});
    Down(0.9f, kBucketY);
    Frame();
    Drag(0.9f, kBucketY - 0.5f);  // down past the swipe distance
    EXPECT_EQ(stage->mover_->Count(), 1);
    Settle();
    Drag(0.9f, kBucketY - 1.5f);
    EXPECT_EQ(stage->mover_->Count(), 1) << "one gesture per press";
    Up(0.9f, kBucketY - 1.5f);
    Settle();

    Down(0.0f, kBucketY);
    Frame();
    Drag(0.0f, kBucketY + 0.5f);  // up
    Up(0.0f, kBucketY + 0.5f);
    Settle();
    EXPECT_EQ(Types(0), (std::vector<int>{4}));
    EXPECT_EQ(stage->mover_->Count(), 0);
}

// Once a press is read as horizontal it stays so until the release. The mover snaps to the nearest
// column: 0.5 is closer to 0.9 than to 0, and -1.0 goes to -0.9.
TEST_F(SwipeInputTest, HorizontalDragsTheMoverAndNeverMovesARing) {
    StartPlay();
    Fill(1, {4});
    Fill(2, {5});
    Down(0.0f, kBucketY);
    Frame();
    Drag(0.5f, kBucketY);
    EXPECT_NEAR(MoverX(), 0.9f, 1e-6f);
    Frame();
    Drag(-1.0f, kBucketY + 0.1f);
    EXPECT_NEAR(MoverX(), -0.9f, 1e-6f) << "the mover follows the finger";
    Frame();
    Drag(-1.0f, kBucketY - 2.0f);  // a late vertical movement changes nothing
    Up(-1.0f, kBucketY - 2.0f);
    Settle();
    EXPECT_EQ(stage->mover_->Count(), 0);
    EXPECT_EQ(B(2)->Count(), 1);
}

// A drag too short for a swipe can still move a ring at the release if it was quick enough. Here
// 0.3 units in two frames is about 9 units a second.
TEST_F(SwipeInputTest, AQuickShortDragIsAFlickOnTheColumnOfTheOldestSample) {
    StartPlay();
    Fill(1, {4, 5});
    Down(0.9f, kBucketY);
    Frame();
    Drag(0.9f, kBucketY - 0.3f);  // under the swipe distance: not classified
    EXPECT_EQ(stage->mover_->Count(), 0);
    Frame();
    Up(0.9f, kBucketY - 0.3f);  // 0.3 in 33 ms: far quicker than 1.5 units a second
    EXPECT_EQ(stage->mover_->Count(), 1);
    EXPECT_EQ(stage->mover_->torusStack().back()->TypeId(), 4);
}

// Same total distance as the flick test, but spread over 1.5 s, about 0.2 units a second. Only the
// speed differs, so the release moves nothing.
TEST_F(SwipeInputTest, ASlowShortDragIsNoFlick) {
    StartPlay();
    Fill(1, {4, 5});
    Down(0.9f, kBucketY);
    RunFor(0.5);
    Drag(0.9f, kBucketY - 0.1f);
    RunFor(0.5);
    Drag(0.9f, kBucketY - 0.2f);
    RunFor(0.5);
    Drag(0.9f, kBucketY - 0.3f);
    Frame();
    Up(0.9f, kBucketY - 0.3f);
    EXPECT_EQ(stage->mover_->Count(), 0);
}

// The drag ends over bucket 0, which holds a ring, so the test would notice if the current
// position stood in for the missing press column.
TEST_F(SwipeInputTest, PressOutsideTheColumnsThenAVerticalDragDoesNothing) {
    StartPlay();
    Fill(0, {4});
    Down(3.5f, kBucketY);
    Frame();
    Drag(0.0f, kBucketY - 1.0f);
    Up(0.0f, kBucketY - 1.0f);
    Settle();
    EXPECT_EQ(stage->mover_->Count(), 0);
    EXPECT_EQ(B(0)->Count(), 1);
}

TEST_F(SwipeInputTest, TheSwipeDistanceComesFromTheSettings) {
    // Must be set before StartPlay, as the value is expected in the swipe input once play has
    // begun.
    host.swipeDistance = 1.0f;
    StartPlay();
    auto* swipe = dynamic_cast<GameStageManager::StageInputSwipe*>(sensor()->stageInput());
    ASSERT_NE(swipe, nullptr);
    EXPECT_EQ(swipe->validSwipeDistance, 1.0f);
    Fill(0, {4});
    Down(0.0f, kBucketY);
    RunFor(0.3);
    // With the default distance a drag of 0.5 already counts, so 0.6 staying without effect proves
    // the setting is used. The count is read before any release, which keeps flicks out of it.
    Drag(0.0f, kBucketY - 0.6f);
    EXPECT_EQ(stage->mover_->Count(), 0) << "0.6 is not a swipe at distance 1";
}

// Two identical samples give no movement at all. The result falls on the horizontal side, as Left,
// and horizontal gestures never move a ring, which is what keeps a tap harmless.
TEST(StageInputSwipeDirection, TapCountsAsHorizontalNone) {
    GameStageManager::StageInputSwipe swipe(nullptr);
    InputData a;
    a.tick_ = 1000;
    swipe.AddList(a);
    swipe.AddList(a);
    EXPECT_EQ(swipe.CalcInputDirection(), GameStageManager::StageInputSwipe::InputDirection::Left);
}

}  // namespace
