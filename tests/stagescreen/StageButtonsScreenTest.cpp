// The front canvas's own Ready key: on the game-over screen it starts a new game at once, anywhere
// else it only complains.

#include "StageScreenFixture.h"

namespace {

class ReadyKeyTest : public StageScreenTest {
  protected:
    void SetUp() override {
        engine::Random::Seed(3);
        // Two-ring buckets, one ring type: bucket 0 is filled with other types so that it
        // overflows without making a row.
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 2, 1), MakeLevel(2, 10, 3, 2, 1)});
    }
    void PlayToGameOver() {
        StartPlay();
        Fill(0, {5, 6});
        while (stage->State() == StageState::SS_Play) Frame();
        ASSERT_EQ(stage->State(), StageState::SS_Fail);
        while (stage->State() != StageState::SS_Continue) Frame();
        stage->OnContinuePanelCloseButtonClick();
        Frame();
    }
};

TEST_F(ReadyKeyTest, ReadyOnTheGameOverScreenStartsANewGameAtOnce) {
    PlayToGameOver();
    Ui()->OnReadyButtonClick();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Init);
    EXPECT_EQ(stage->stageData()->Level, 1);
    // The finished game was recorded at its game over; the new one is not yet.
    EXPECT_EQ(host.questChecks, 1);
    EXPECT_EQ(host.records, 1);
}

TEST_F(StageScreenTest, ReadyOutsideTheEndStateLeavesForTheMainMenu) {
    engine::LogCapture capture;
    StartPlay();
    stage->OnReadyButtonClick();
    EXPECT_TRUE(capture.Contains("OnReadyButtonClick(), stageManager.State:SS_Play"));
    Ui()->OnReadyButtonClick();
    EXPECT_TRUE(capture.Contains("GameStageUiCanvas.OnReadyButtonClick(), stageManager.State:SS_Play"));
    Frames(2);
    EXPECT_EQ(stage->State(), StageState::SS_End);
    EXPECT_EQ(host.mainMenuLoads, 1);
}

}  // namespace
