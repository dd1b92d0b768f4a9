// One game on the stage as a player sees it: the start, the falling rings, failure, continue,
// game over, pause, the end of a game and a new game.

#include "StageFixture.h"

namespace {

// Steps one frame at a time because each stage of the start shows for a single frame. Load has
// already built the scene with a zero-length step, so the first Frame here is frame 1.
TEST_F(StageTest, StartFrameTiming) {
    Load();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Init) << "frame 1: the init state begins";
    ASSERT_EQ(stage->bucketList().size(), 3u);
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Init) << "frame 2: play is only requested";
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play) << "frame 3: play begins";
    for (Bucket* b : stage->bucketList()) EXPECT_EQ(b->waitingTorus(), nullptr);

    Frame();
    // Read after the frame in which the rings appeared, so it is the moment their wait starts.
    const float waitStart = GameStageManager::ClockTime();
    for (Bucket* b : stage->bucketList()) {
        ASSERT_NE(b->waitingTorus(), nullptr) << "frame 4: the first rings appear";
        EXPECT_EQ(b->waitingTorus()->PosY(), b->movingStartPosY() + 0.3f);
        EXPECT_EQ(b->movingTorus(), nullptr);
    }

    // The search gives up after 1 s of clock time. If no ring was released, releasedAt is still -1
    // and the ASSERT_GE after the loop fails instead of the test hanging.
    Bucket* first = B(0);
    float releasedAt = -1.0f;
    while (GameStageManager::ClockTime() < waitStart + 1.0f) {
        const float before = GameStageManager::ClockTime();
        Frame();
        if (first->movingTorus()) {
            releasedAt = GameStageManager::ClockTime();
            // The frame before the release still lay inside the wait. With the ASSERT_GE below,
            // this pins the release to the first frame at or past 0.5 s.
            EXPECT_LT(before, waitStart + 0.5f);
            break;
        }
    }
    ASSERT_GE(releasedAt, waitStart + 0.5f) << "the ring falls 0.5 s after it appeared";
    EXPECT_EQ(first->movingTorus()->PosY(), first->movingStartPosY());

    // Kept because movingTorus() is null once the ring has landed; the pointer shows that the ring
    // in the bucket is the one that fell.
    Torus* ring = first->movingTorus();
    while (first->Count() == 0) Frame();
    EXPECT_EQ(first->torusList().front(), ring);
    EXPECT_EQ(ring->PosY(), 0.2f) << "the first ring lands at y = 0.2";
    EXPECT_EQ(first->movingTorus(), nullptr);
}

TEST_F(StageTest, BucketsArePlacedAlternatelyFromTheMiddle) {
    // SetLevels appends a group, so the Easy rows from SetUp have to go first or the table would
    // hold two Easy groups.
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 5, 8, 3)});
    Load();
    Frame();
    // Neighbours stand 0.9 apart. Odd indices go right and even ones left, so of five buckets
    // index 3 is at 2 * 0.9 = 1.8 and index 4 at -1.8.
    const float expected[] = {0.0f, 0.9f, -0.9f, 1.8f, -1.8f};
    ASSERT_EQ(stage->bucketList().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(B(i)->transform().LocalPosition().x, expected[i], 1e-6f);
        EXPECT_EQ(B(i)->transform().LocalPosition().y, GameStageManager::ConstDefine.bucketPosY());
        EXPECT_EQ(B(i)->Id, i);
        EXPECT_EQ(B(i)->Capacity(), 8);
    }
    // The leftmost position belongs to the last bucket, index 4, not to bucket 0.
    EXPECT_NEAR(stage->CalcBucketLeftPos(), -1.8f, 1e-6f);
}

TEST_F(StageTest, FallDistancePerFrameFollowsTheLevelSpeedAndRingType) {
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 8, 10, 1.5f)});
    StartPlay();
    // The rings appear one frame after StartPlay, which leaves 39 frames, or 0.65 s. That is past
    // the 0.5 s wait, so bucket 0 has a falling ring.
    Frames(40);
    Bucket* b = B(0);
    ASSERT_NE(b->movingTorus(), nullptr);
    Torus* ring = b->movingTorus();
    const float y0 = ring->PosY();
    const float t0 = GameStageManager::ClockTime();
    Frame();
    // Measured from the stage's own float clock rather than taken from kFrame, because the
    // comparison below is exact.
    const float dt = GameStageManager::ClockTime() - t0;
    const float speed = 0.1f * 1.5f;
    // The 0.0f is the slow-down in percent, none without items. Distance counts in units of 0.05
    // s, so a 1/60 s frame covers a third of one: at speed factor 1 that is 0.15 / 3 = 0.05. The
    // operations keep this order because another one could round differently and break EXPECT_EQ.
    const float expected = ((speed * ring->SpeedFactor()) * (100.0f - 0.0f)) / 100.0f * (dt / 0.05f);
    EXPECT_EQ(ring->PosY(), y0 - expected);
}

TEST_F(StageTest, InitSendsTheStartEventsAndPlaysTheMusic) {
    ItemData a;
    a.itemId_ = 1;
    a.itemType_ = ItemType::ShowNext;
    a.showNext_ = true;
    ItemData b;
    b.itemId_ = 2;
    b.itemType_ = ItemType::DecSpeed;
    host.items = {a, b};
    Load();
    Frame();
    // One StageStart, one SelectItem with the number of items, then one ItemKind for each item in
    // the order of host.items: 1 + 1 + 2 = 4.
    ASSERT_EQ(host.events.size(), 4u);
    EXPECT_EQ(host.events[0].name, "StageStart");
    EXPECT_EQ(std::get<std::string>(host.events[0].params.at(0).second), "Easy");
    EXPECT_EQ(host.events[1].name, "SelectItem");
    EXPECT_EQ(host.events[1].params.at(0).first, "count");
    EXPECT_EQ(std::get<std::int64_t>(host.events[1].params.at(0).second), 2);
    EXPECT_EQ(host.events[2].name, "ItemKind");
    EXPECT_EQ(std::get<std::string>(host.events[2].params.at(0).second), "ShowNext");
    EXPECT_EQ(std::get<std::string>(host.events[3].params.at(0).second), "DecSpeed");
    EXPECT_TRUE(host.bgmPlaying);
    ASSERT_NE(stage->stageData(), nullptr);
    EXPECT_EQ(stage->stageData()->Level, 1);
    // The score log starts with one entry; the continue window adds the second.
    EXPECT_EQ(stage->stageData()->scoreList_.size(), 1u);
}

// ---- Failure, continue and game over --------------------------------------------------------

class StageFailTest : public StageTest {
  protected:
    // Replaces the base rows instead of adding to them. Level 2 is needed because a paid continue
    // moves on to it.
    void SetUp() override {
        engine::Random::Seed(3);
        // Two-ring buckets, one ring type: bucket 0 is filled with other types so that it
        // overflows without making a row.
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 2, 1), MakeLevel(2, 10, 3, 2, 1)});
    }
    // Plays until the stage fails on bucket 0; returns the frame's clock time.
    float PlayToFailure() {
        StartPlay();
        // Fills both slots, so the first ring to fall on bucket 0 has no room. The other buckets
        // start empty and can still take two rings each, which makes bucket 0 the one that fails.
        Fill(0, {5, 6});
        while (stage->State() == StageState::SS_Play) Frame();
        // EXPECT and not ASSERT, because a fatal gtest assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(stage->State(), StageState::SS_Fail);
        return GameStageManager::ClockTime();
    }
};

TEST_F(StageFailTest, OverflowBlinksForOnePointEightSecondsThenOffersTheContinue) {
    const float failedAt = PlayToFailure();
    EXPECT_FALSE(host.bgmPlaying) << "the music stops at the failure";
    Bucket* b = B(0);
    ASSERT_NE(b->movingTorus(), nullptr) << "the ring that met the full bucket stays where it was";
    Torus* bottom = b->torusList().front();

    int hiddenFrames = 0, shownFrames = 0, toggles = 0;
    bool wasShown = true;
    // The visibility is sampled before each step, so the failure frame itself is counted and
    // nothing is sampled once the state has changed. All six toggles must therefore show while the
    // state is still SS_Fail.
    while (stage->State() == StageState::SS_Fail) {
        const bool shown = bottom->gameObject().activeSelf();
        hiddenFrames += shown ? 0 : 1;
        shownFrames += shown ? 1 : 0;
        if (shown != wasShown) ++toggles;
        wasShown = shown;
        Frame();
    }
    const float elapsed = GameStageManager::ClockTime() - failedAt;
    EXPECT_EQ(stage->State(), StageState::SS_Continue);
    // The tolerance is three frames of 1/60 s.
    EXPECT_NEAR(elapsed, 1.8f, 0.05f);
    EXPECT_EQ(toggles, 6) << "three blinks: hidden, shown, three times";
    EXPECT_GT(hiddenFrames, 0);
    // activeSelf is the object's own flag: the ring's is on again although its bucket is switched
    // off in the next check.
    EXPECT_TRUE(bottom->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf()) << "the board is hidden behind the continue window";
    EXPECT_EQ(stage->stageData()->scoreList_.size(), 2u) << "the score is logged when the window opens";
    EXPECT_EQ(stage->stageData()->ScoreLog().back().lines, stage->stageData()->TotalLines)
        << "with the game's lines";
}

TEST_F(StageFailTest, ContinueWith250GoldPaysAndStartsAnEmptyBoardAtTheNextLevel) {
    host.gold = 250;
    PlayToFailure();
    while (stage->State() != StageState::SS_Continue) Frame();
    // Added while the window is open, so finding 1234 on the next board shows that the continue
    // keeps the game's data and only moves the level on.
    stage->stageData()->AddScore(1234);
    stage->OnContinueButtonClick();
    // The price is 200, which leaves 50 after the first press, too little for another. The SS_Init
    // below shows that the extra press doesn't end the game either.
    stage->OnContinueButtonClick();  // a second press pays nothing
    EXPECT_EQ(host.gold, 50);
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Init);
    EXPECT_EQ(stage->stageData()->Level, 2);
    EXPECT_EQ(stage->stageData()->Score, 1234);
    EXPECT_EQ(stage->stageData()->ContinueCount, 1);
    for (Bucket* b : stage->bucketList()) EXPECT_EQ(b->Count(), 0);
    EXPECT_EQ(stage->mover_->Count(), 0);
    EXPECT_TRUE(host.bgmPlaying);
    // A continued board goes through the same three-frame start as a new game: one frame to
    // SS_Init above, two more to SS_Play.
    Frames(2);
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    EXPECT_TRUE(B(0)->gameObject().activeSelf());
}

TEST_F(StageFailTest, ContinueWith150GoldEndsTheGame) {
    // Below the price of 200, so the continue button leads to the game over and leaves the gold
    // alone.
    host.gold = 150;
    PlayToFailure();
    while (stage->State() != StageState::SS_Continue) Frame();
    stage->OnContinueButtonClick();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_GameOver);
    EXPECT_EQ(host.gold, 150);
    EXPECT_EQ(host.CountEvents("StageEnd_Easy"), 1);
    // Taken from the back, so the end event must also be the last one sent. Its parameters are
    // read by position: level first, then GainGold.
    const StageEvent& end = host.events.back();
    EXPECT_EQ(end.params.at(0).first, "level");
    EXPECT_EQ(std::get<std::int64_t>(end.params.at(0).second), 1);
    EXPECT_EQ(end.params.at(1).first, "GainGold");
}

TEST_F(StageFailTest, ClosingTheContinueWindowEndsTheGameWithoutPaying) {
    // Enough for a continue, so it is the closed window and not a lack of gold that ends the game.
    host.gold = 500;
    PlayToFailure();
    while (stage->State() != StageState::SS_Continue) Frame();
    stage->OnContinuePanelCloseButtonClick();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_GameOver);
    EXPECT_EQ(host.gold, 500);
}

TEST_F(StageFailTest, SecondFailureOfAGameGoesStraightToGameOver) {
    // Enough for two continues at 200 each. The 200 left at the end shows that the second failure
    // offered none, even though it could have been paid.
    host.gold = 400;
    PlayToFailure();
    while (stage->State() != StageState::SS_Continue) Frame();
    stage->OnContinueButtonClick();
    Frames(3);
    ASSERT_EQ(stage->State(), StageState::SS_Play);
    // The continue emptied the board, so bucket 0 has to be filled again to overflow.
    Fill(0, {5, 6});
    while (stage->State() == StageState::SS_Play) Frame();
    ASSERT_EQ(stage->State(), StageState::SS_Fail);
    while (stage->State() == StageState::SS_Fail) Frame();
    EXPECT_EQ(stage->State(), StageState::SS_GameOver);
    EXPECT_EQ(host.gold, 200);
}

TEST_F(StageFailTest, GameOverThenMainMenuPaysTheGoldOnceRecordsAndSaves) {
    PlayToFailure();
    while (stage->State() != StageState::SS_Continue) Frame();
    // Gold and score are added before the window closes, because the game over in the next frame
    // pays and records them.
    stage->stageData()->AddGainGold(6);
    stage->stageData()->AddScore(700);
    stage->OnContinuePanelCloseButtonClick();
    Frame();
    // Recorded at the game over itself, before the window asks what next.
    ASSERT_EQ(stage->State(), StageState::SS_GameOver);
    EXPECT_EQ(host.gold, 6);
    EXPECT_EQ(host.questChecks, 1);
    EXPECT_EQ(host.lastQuestResult.Score, 700);
    EXPECT_TRUE(host.lastRanked);
    EXPECT_EQ(host.saves, 1);
    // The menu button only leaves: gold, quest check, record and save must all stand where the
    // game over put them.
    stage->OnMainMenuButtonClick();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_End);
    EXPECT_EQ(host.gold, 6);
    EXPECT_EQ(host.questChecks, 1);
    EXPECT_EQ(host.records, 1);
    EXPECT_EQ(host.saves, 1);
    Frame();
    EXPECT_EQ(host.mainMenuLoads, 1);
    // The menu is loaded on the second frame after the click; staying in the end state must not
    // load it again.
    Frames(3);
    EXPECT_EQ(host.mainMenuLoads, 1);
}

TEST_F(StageFailTest, GameOverThenNewGameOffersTheItemsAndReadyStartsLevelOne) {
    PlayToFailure();
    while (stage->State() != StageState::SS_Continue) Frame();
    stage->OnContinuePanelCloseButtonClick();
    Frame();
    // Added after the game over has already paid, so this gold reaches the host only through a
    // later payment. A balance of 4 after the pause, not 8, shows that it was paid once.
    stage->stageData()->AddGainGold(4);
    stage->OnNewButtonClick();
    Frames(2);
    EXPECT_EQ(stage->State(), StageState::SS_End);
    EXPECT_EQ(screen.record.Count("ui.ShowItemSelectPanel"), 1);

    // A pause during the item selection comes back to the end state without paying again.
    stage->OnOptionButtonClick();
    Frame();
    stage->OnOptionWindowClosed();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_End);
    EXPECT_EQ(host.gold, 4);
    EXPECT_EQ(host.questChecks, 1);

    // Drops the first game's events so that the count below sees only the new game's StageStart.
    host.events.clear();
    stage->OnReadyButtonClick();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Init);
    EXPECT_EQ(stage->stageData()->Level, 1);
    EXPECT_EQ(stage->stageData()->Score, 0);
    EXPECT_EQ(host.CountEvents("StageStart"), 1);
}

TEST_F(StageFailTest, TheStatesOpenAndCloseTheirPanels) {
    host.gold = 500;
    PlayToFailure();
    EXPECT_NE(screen.record.continueState, nullptr) << "the continue window reports to the continue state";
    EXPECT_NE(screen.record.gameOverState, nullptr);
    EXPECT_EQ(screen.record.Count("ui.Init 1"), 1);
    EXPECT_EQ(screen.record.Count("bg.Init 1"), 1);
    EXPECT_GT(screen.record.updates, 0) << "the background follows every frame of the game";
    while (stage->State() != StageState::SS_Continue) Frame();
    EXPECT_EQ(screen.record.Count("ui.ShowContinuePanel"), 1);
    EXPECT_EQ(screen.record.Count("ui.ShowGoldGroup"), 1);
    // The panels may have been hidden before this point, so the check looks at the increase and
    // not at the total.
    const int hidden = screen.record.Count("ui.HidePanels");
    stage->OnContinueButtonClick();
    Frame();
    EXPECT_EQ(screen.record.Count("ui.HidePanels"), hidden + 1)
        << "leaving the continue state hides its panels";
    EXPECT_EQ(screen.record.Count("ui.Init 2"), 1) << "the continued board at level 2";
    EXPECT_EQ(screen.record.Count("bg.Init 2"), 1);
    Frames(2);
    stage->OnOptionButtonClick();
    Frame();
    EXPECT_EQ(screen.record.Count("ui.ShowPausePanel"), 1);
    stage->OnOptionWindowClosed();
    Frame();
    // Called from SS_Play here, not from the continue window. It leads to SS_GameOver all the same
    // and saves playing to a second failure.
    stage->OnContinuePanelCloseButtonClick();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_GameOver);
    EXPECT_EQ(screen.record.Count("ui.ShowGameOverPanel"), 1);
    // Once with the continue panel and once with the game over panel.
    EXPECT_EQ(screen.record.Count("ui.ShowGoldGroup"), 2);
}

TEST_F(StageTest, ReadyOutsideTheEndStateLeavesForTheMainMenu) {
    engine::LogCapture capture;
    StartPlay();
    stage->OnReadyButtonClick();
    EXPECT_TRUE(capture.Contains("OnReadyButtonClick(), stageManager.State:SS_Play"));
    // The first frame enters the end state, the second loads the menu.
    Frames(2);
    EXPECT_EQ(stage->State(), StageState::SS_End);
    EXPECT_EQ(host.mainMenuLoads, 1);
}

TEST_F(StageTest, QuitStopsTheMusicAndSendsNoGameEndEvent) {
    StartPlay();
    stage->OnQuitButtonClick();
    // Checked before any frame runs, so the click itself has to stop the music.
    EXPECT_FALSE(host.bgmPlaying);
    Frames(2);
    EXPECT_EQ(host.mainMenuLoads, 1);
    EXPECT_EQ(host.CountEvents("StageEnd_Easy"), 0);
}

TEST_F(StageTest, AGameQuitFromThePauseIsRecordedOnceButNotRanked) {
    StartPlay();
    // A score that tells this game's record from an empty one.
    stage->stageData()->AddScore(900);
    stage->OnOptionButtonClick();
    Frame();
    ASSERT_EQ(stage->State(), StageState::SS_Option);
    stage->OnQuitButtonClick();
    Frames(2);
    EXPECT_EQ(host.records, 1);
    EXPECT_EQ(host.lastQuestResult.Score, 900);
    EXPECT_FALSE(host.lastRanked);
}

// The counterpart to quitting from the pause: this game has already failed, so it is ranked even
// though the player goes straight to the menu.
TEST_F(StageFailTest, LeavingFromTheContinueWindowRanksTheGame) {
    PlayToFailure();
    while (stage->State() != StageState::SS_Continue) Frame();
    stage->OnMainMenuButtonClick();
    Frames(2);
    EXPECT_EQ(host.records, 1);
    EXPECT_TRUE(host.lastRanked);
}

TEST_F(StageTest, RefusedImmediateChangeWhileAFailureIsPending) {
    engine::LogCapture capture;
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 2, 1)});
    StartPlay();
    // Bucket 0 is full, with type 0 at the bottom. With type 0 in bucket 1 as well, row 0 lacks
    // only the ring falling on bucket 2.
    Fill(0, {0, 3});
    Fill(1, {0});
    while (!B(0)->movingTorus() || !B(2)->movingTorus()) Frame();
    // Bucket 0 (full) and bucket 2 (whose ring completes row 0) both land in the next frame,
    // bucket 0 first in the loop.
    B(0)->movingTorus()->SetPosY(2.0f * 0.4f + 0.2f + 0.001f);
    // A ring lands at 0.2 plus 0.4 for each ring below it: 1.0 on the two rings of bucket 0, 0.2
    // on the empty bucket 2. The extra 0.001 is far less than one frame's fall, about 0.033 at
    // speed factor 1, so both land in the same step.
    B(2)->movingTorus()->SetPosY(0.2f + 0.001f);
    Frame();
    EXPECT_EQ(B(2)->Count(), 1);
    // Bucket 0 has already requested SS_Fail when bucket 2 asks for an immediate change to
    // SS_CheckLine. The pending failure wins and the refusal is logged.
    EXPECT_TRUE(
        capture.Contains("ChangeStateRight() curState:SS_Play, next state:SS_Fail, new Next:SS_CheckLine "));
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Fail);
    // The 0 is the index of the completed row, not a count of none.
    EXPECT_EQ(stage->CheckRemovableLine(), 0) << "the row stays; the stage fails first";
}

// ---- Pause ------------------------------------------------------------------------------------

TEST_F(StageTest, PauseTimeIsNotPlayTime) {
    StartPlay();
    RunFor(1.0);
    const float played = stage->stageData()->PlaySeconds;
    stage->OnApplicationPause(true);
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Option);
    Bucket* b = B(0);
    // Null if bucket 0 is between two falls at this moment, so the position is compared only when
    // there is a ring.
    const Torus* falling = b->movingTorus();
    const float y = falling ? falling->PosY() : 0.0f;
    // The clock runs on during the pause, yet the play time must match exactly and not just
    // nearly.
    RunFor(5.0);
    EXPECT_EQ(stage->stageData()->PlaySeconds, played);
    if (falling) {
        EXPECT_EQ(falling->PosY(), y) << "rings stand still during the pause";
    }
    stage->OnApplicationPause(false);  // not in play: nothing happens
    stage->OnOptionWindowClosed();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    RunFor(1.0);
    EXPECT_NEAR(stage->stageData()->PlaySeconds, played + 1.0f, 0.05f);
}

TEST_F(StageTest, PauseWithNothingToReturnToEndsTheGame) {
    engine::LogCapture capture;
    StartPlay();
    stage->OnOptionWindowClosed();
    EXPECT_TRUE(capture.Contains("OnOptionWindowClosed() currentState == SS_Option"));
    // FindState is cast to the concrete state because prevState, overwritten below, belongs to
    // StateOption.
    auto* option =
        dynamic_cast<GameStageManager::StateOption*>(stage->stateManager().FindState(StageState::SS_Option));
    ASSERT_NE(option, nullptr);
    stage->ChangeState(StageState::SS_Option);
    Frame();
    // Replaces the state to return to after the pause has been entered from play, which leaves the
    // close button nowhere to go.
    option->prevState = StageState::SS_None;
    stage->OnOptionWindowClosed();
    EXPECT_TRUE(capture.Contains("OnOptionWindowClosed() prevState == SS_None"));
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_End);
}

TEST_F(StageTest, FailedGestureTransferStopsTheStage) {
    StartPlay();
    stage->SetDoGame(false);
    // Compared at the end to show that frames really were stepped, so the unchanged state comes
    // from the stage and not from a stopped runtime.
    const int frame = static_cast<int>(engine::Time::FrameCount());
    stage->OnOptionButtonClick();
    // One frame is enough to reach SS_Option in a running stage; three without a change show that
    // it has stopped.
    Frames(3);
    EXPECT_EQ(stage->State(), StageState::SS_Play) << "the state machine no longer runs";
    EXPECT_GT(engine::Time::FrameCount(), frame);
}

}  // namespace
