// Timed routines meeting state changes on the hand-stepped clock: a pause during a row removal, a
// failure or a pause while a gesture's re-alignment runs, and the application leaving the game.

#include "StageFixture.h"

namespace {

// Three buckets, ten points a ring: a row is worth 30 before the multipliers.
class TimedRoutinesTest : public StageTest {
  protected:
    void PauseAndResume() {
        stage->OnOptionButtonClick();
        Frame();
        ASSERT_EQ(stage->State(), StageState::SS_Option);
        stage->OnOptionWindowClosed();
        Frame();
    }
    // Runs until the stage is back in play (or `limit` seconds passed).
    void RunUntilPlay(double limit = 5.0) {
        const double until = engine::Time::GameTime() + limit;
        while (stage->State() != StageState::SS_Play && engine::Time::GameTime() < until) Frame();
    }
};

struct PauseCase {
    const char* name;
    std::vector<int> a, b, c;
    int pauses;
    std::vector<int> leftA;  // what bucket 0 holds afterwards
};

class PauseDuringRemoval : public TimedRoutinesTest, public ::testing::WithParamInterface<PauseCase> {};

// Once seen: [1,2],[1,3],[1,2] with one pause also removed the non-matching row 2,3,2 (75 points,
// 2 lines), and a single row with three pauses scored 210 and 4 lines.
TEST_P(PauseDuringRemoval, RemovesAndPaysTheRowOnce) {
    const PauseCase& pc = GetParam();
    StartPlay();
    Fill(0, pc.a);
    Fill(1, pc.b);
    Fill(2, pc.c);
    stage->CheckHorizontalLineThenChangeState();
    ASSERT_EQ(stage->State(), StageState::SS_CheckLine);
    for (int i = 0; i < pc.pauses; ++i) PauseAndResume();
    EXPECT_EQ(stage->State(), StageState::SS_CheckLine);
    EXPECT_TRUE(stage->RemovalRunning());
    RunUntilPlay();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    EXPECT_EQ(stage->stageData()->Score, 30);
    EXPECT_EQ(stage->stageData()->Lines, 1);
    EXPECT_EQ(screen.record.scores.size(), 1u) << "one floating score";
    EXPECT_EQ(screen.record.Count("row.Play"), 1) << "one row flash";
    EXPECT_EQ(Types(0), pc.leftA);
    EXPECT_FALSE(stage->RemovalRunning());
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseDuringRemoval,
                         ::testing::Values(PauseCase{"TwoRowsOnePause", {1, 2}, {1, 3}, {1, 2}, 1, {2}},
                                           PauseCase{"OneRowThreePauses", {0}, {0}, {0}, 3, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedRoutinesTest, APauseBetweenTwoRowsOfAChainKeepsTheChainOnce) {
    // Two complete rows: the chain pays 30, then 1000 + 30 x 2 x 1.5 = 1090, whatever the pause.
    StartPlay();
    Fill(0, {0, 0});
    Fill(1, {0, 0});
    Fill(2, {0, 0});
    stage->CheckHorizontalLineThenChangeState();
    RunFor(0.7);  // the first row is gone and paid, its routine still waits
    EXPECT_EQ(stage->stageData()->Score, 30);
    PauseAndResume();
    RunUntilPlay();
    EXPECT_EQ(stage->stageData()->Score, 30 + 1090);
    EXPECT_EQ(stage->stageData()->Lines, 3);
    EXPECT_EQ(B(0)->Count(), 0);
}

TEST_F(TimedRoutinesTest, ARowChangedUnderTheRemovalIsNeitherRemovedNorPaid) {
    StartPlay();
    Fill(0, {1});
    Fill(1, {1});
    Fill(2, {1});
    stage->CheckHorizontalLineThenChangeState();
    // Something else takes a ring of the row before the half second is over.
    Torus* taken = B(1)->torusList().front();
    B(1)->IsAligning = true;
    ASSERT_TRUE(B(1)->RemoveAt(0));
    RunFor(0.2);
    B(1)->IsAligning = false;
    ASSERT_EQ(B(1)->Count(), 0);
    (void)taken;
    RunUntilPlay();
    EXPECT_EQ(stage->stageData()->Score, 0);
    EXPECT_EQ(stage->stageData()->Lines, 0);
    EXPECT_EQ(Types(0), std::vector<int>{1});
    EXPECT_EQ(Types(2), std::vector<int>{1});
}

// A row-completing gesture: the mover holds a ring of type 1, buckets 0 and 2 hold one each and
// bucket 1 none. Pushing it up into bucket 1 re-aligns for three waits of 0.02 s: at 60 frames a
// second, six frames (0.1 s) after the gesture the row check runs.
class GestureTimingTest : public TimedRoutinesTest {
  protected:
    void SetUp() override {
        engine::Random::Seed(1);
        // Slow rings, so none lands by itself during the test.
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 8, 2, 0.01f)});
    }
    void PrepareRow() {
        StartPlay();
        Fill(0, {1});
        Fill(2, {1});
        engine::GameObject* obj = B(1)->torusPref.Instantiate(&B(1)->gameObject());
        Torus* ring = obj->GetComponent<Torus>();
        ring->Init(stage, 1);
        ASSERT_TRUE(stage->mover_->Push(ring));
        B(1)->ShiftMover();
    }
    // Steps to the frame whose clock time is `t` (seconds since the runtime started).
    void StepTo(double t) {
        while (engine::Time::GameTime() + 1e-6 < t) Frame();
    }
};

TEST_F(GestureTimingTest, AFailureBeforeTheRealignmentEndsIsNotResumedByItsRowCheck) {
    PrepareRow();
    StepTo(0.650);
    B(1)->GestureUp();
    ASSERT_TRUE(B(1)->IsAligning);
    StepTo(0.683);
    stage->GameOver(GameOverReason::Failure, 0);  // an overflow elsewhere at 0.683 s
    const double failedAt = engine::Time::GameTime();
    StepTo(0.700);
    EXPECT_EQ(stage->State(), StageState::SS_Fail);
    EXPECT_FALSE(host.bgmPlaying);
    StepTo(0.750);
    EXPECT_FALSE(B(1)->IsAligning) << "the re-alignment ended and checked the row";
    EXPECT_EQ(stage->CheckRemovableLine(), 0);
    std::vector<StageState> seen;
    while (engine::Time::GameTime() < failedAt + 1.8 + 0.05) {
        Frame();
        if (seen.empty() || seen.back() != stage->State()) seen.push_back(stage->State());
    }
    EXPECT_EQ(seen, (std::vector<StageState>{StageState::SS_Fail, StageState::SS_Continue}))
        << "no play under the failure, then the continue window";
    EXPECT_FALSE(host.bgmPlaying);
    EXPECT_EQ(stage->stageData()->Score, 0);
}

TEST_F(GestureTimingTest, APauseJustAfterARowCompletingGestureHoldsUntilResume) {
    PrepareRow();
    StepTo(0.650);
    B(1)->GestureUp();
    Frame();
    stage->OnOptionButtonClick();
    Frame();
    ASSERT_EQ(stage->State(), StageState::SS_Option);
    const float played = stage->stageData()->PlaySeconds;
    const Torus* falling = B(0)->movingTorus();
    const float y = falling ? falling->PosY() : 0.0f;
    RunFor(2.0);
    EXPECT_FALSE(B(1)->IsAligning);
    EXPECT_EQ(stage->State(), StageState::SS_Option) << "the pause panel stays up";
    EXPECT_EQ(stage->stageData()->PlaySeconds, played) << "play time does not count under the pause";
    if (falling) {
        EXPECT_EQ(falling->PosY(), y) << "rings stand still under the pause";
    }
    EXPECT_EQ(stage->stageData()->Score, 0);
    EXPECT_EQ(screen.record.Count("ui.ShowPausePanel"), 1);

    stage->OnOptionWindowClosed();
    RunFor(1.2);
    EXPECT_EQ(stage->stageData()->Score, 30) << "the completed row is removed once play resumes";
    EXPECT_EQ(stage->stageData()->Lines, 1);
    EXPECT_EQ(B(1)->Count(), 0);
}

TEST_F(TimedRoutinesTest, LeavingTheApplicationPausesAndComingBackStaysPaused) {
    StartPlay();
    RunFor(1.0);
    const float played = stage->stageData()->PlaySeconds;
    rt.SetApplicationPaused(true);
    Frame();  // delivered after input, before the updates
    EXPECT_TRUE(rt.ApplicationPaused());
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Option);
    const double clock = engine::Time::GameTime();
    Frames(300);
    EXPECT_EQ(engine::Time::GameTime(), clock) << "the game clock stands while the application is away";
    rt.SetApplicationPaused(false);
    Frames(120);
    EXPECT_EQ(stage->State(), StageState::SS_Option) << "back, still paused until the player resumes";
    EXPECT_NEAR(stage->stageData()->PlaySeconds, played, 1.0f / 60.0f + 1e-4f);
    stage->OnOptionWindowClosed();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
}

TEST_F(TimedRoutinesTest, LeavingTheApplicationDuringTheContinueOfferChangesNothing) {
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 2, 1, 4.0f)});
    StartPlay();
    Fill(0, {0, 1});  // full, and row 0 can never match
    Fill(1, {1});
    RunFor(10.0);
    ASSERT_EQ(stage->State(), StageState::SS_Continue);
    rt.SetApplicationPaused(true);
    Frames(3);
    rt.SetApplicationPaused(false);
    Frames(3);
    EXPECT_EQ(stage->State(), StageState::SS_Continue);
}

// ---- Fast double moves --------------------------------------------------------------------------

class DoubleMoveTest : public TimedRoutinesTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        engine::Random::Seed(1);
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 8, 3, 0.01f)});
    }
    void Step10ms(int n) {
        for (int i = 0; i < n; ++i) rt.Step(0.010);
    }
};

// Two Down presses 10 to 60 ms apart (the re-alignment takes 60 ms): both rings reach the mover.
TEST_P(DoubleMoveTest, TwoDownPressesBothMove) {
    StartPlay();
    Fill(0, {1, 2, 3});
    B(0)->ShiftMover();
    B(0)->GestureDown();
    Step10ms(GetParam() / 10);
    B(0)->GestureDown();
    Step10ms(20);
    EXPECT_EQ(stage->mover_->Count(), 2);
    EXPECT_EQ(Types(0), std::vector<int>{3});
    EXPECT_EQ(screen.record.Count("ui.MoveRefused 0"), 0);
}
INSTANTIATE_TEST_SUITE_P(ApartMs, DoubleMoveTest, ::testing::Values(10, 20, 30, 40, 50, 60));

TEST_F(DoubleMoveTest, OneMoveIsKeptAndAThirdIsRefused) {
    StartPlay();
    Fill(0, {1, 2, 3, 1});
    B(0)->ShiftMover();
    B(0)->GestureDown();
    B(0)->GestureDown();
    B(0)->GestureDown();
    EXPECT_EQ(screen.record.Count("ui.MoveRefused 0"), 1) << "the refusal is felt";
    Step10ms(30);
    EXPECT_EQ(stage->mover_->Count(), 2);
    EXPECT_EQ(Types(0), (std::vector<int>{3, 1}));
}

TEST_F(DoubleMoveTest, AKeptMoveIsNotPlayedIntoTheRowCheckItsRealignmentStarted) {
    StartPlay();
    Fill(0, {1});
    Fill(2, {1, 2});
    engine::GameObject* obj = B(1)->torusPref.Instantiate(&B(1)->gameObject());
    Torus* ring = obj->GetComponent<Torus>();
    ring->Init(stage, 1);
    ASSERT_TRUE(stage->mover_->Push(ring));
    B(1)->ShiftMover();
    B(1)->GestureUp();  // completes row 0 when the re-alignment ends
    B(1)->GestureDown();
    Step10ms(10);
    EXPECT_EQ(stage->State(), StageState::SS_CheckLine);
    EXPECT_EQ(screen.record.Count("ui.MoveRefused 1"), 1);
    EXPECT_EQ(stage->mover_->Count(), 0) << "the kept Down did not take a ring of the row";
    RunUntilPlay();
    EXPECT_EQ(stage->stageData()->Score, 30);
    EXPECT_EQ(Types(2), std::vector<int>{2});
}

// A move kept during a re-alignment belongs to the column it was made on: if the cart slides to
// another column before the re-alignment ends, the move is dropped and refused, not played on the
// column the cart left (which would hand the cart that column's rings wherever it stands).
TEST_F(DoubleMoveTest, AKeptMoveIsDroppedWhenTheCartHasLeftItsColumn) {
    StartPlay();
    Fill(1, {1, 2, 3});
    Fill(2, {3});
    B(1)->ShiftMover();
    B(1)->GestureDown();
    B(1)->GestureDown();  // kept
    B(2)->ShiftMover();
    Step10ms(20);
    EXPECT_EQ(stage->mover_->Count(), 1) << "only the first Down reached the cart";
    EXPECT_EQ(Types(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(Types(2), std::vector<int>{3});
    EXPECT_EQ(B(1)->keptMove(), Bucket::Move::None);
    EXPECT_EQ(screen.record.Count("ui.MoveRefused 1"), 1) << "the dropped move is felt";
}

// The same move kept while the cart went away and came back is still played.
TEST_F(DoubleMoveTest, AKeptMoveIsPlayedWhenTheCartIsBackUnderItsColumn) {
    StartPlay();
    Fill(1, {1, 2, 3});
    B(1)->ShiftMover();
    B(1)->GestureDown();
    B(1)->GestureDown();
    B(2)->ShiftMover();
    B(1)->ShiftMover();
    Step10ms(20);
    EXPECT_EQ(stage->mover_->Count(), 2);
    EXPECT_EQ(Types(1), std::vector<int>{3});
    EXPECT_EQ(screen.record.Count("ui.MoveRefused 1"), 0);
}

TEST_F(DoubleMoveTest, AMoveDuringARowCheckIsRefused) {
    StartPlay();
    Fill(0, {1});
    Fill(1, {1});
    Fill(2, {1});
    stage->CheckHorizontalLineThenChangeState();
    ASSERT_EQ(stage->State(), StageState::SS_CheckLine);
    B(2)->GestureDown();
    EXPECT_EQ(screen.record.Count("ui.MoveRefused 2"), 1);
}

}  // namespace
