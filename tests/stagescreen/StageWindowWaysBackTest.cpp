// The game scene's windows always leave a way on: after a game over, New game and the item
// selection's close (its key or its backdrop) bring the game-over window back, whose keys work.

#include "StageScreenFixture.h"

#include "shell/windows/DialogName.h"
#include "shell/windows/GameOverWindow.h"
#include "shell/windows/ShopItemGroup.h"

namespace {

// Calls the windows' button handlers directly and checks the shown dialogs and the stage's state
// after each move. PlayToGameOver brings the game to its end; from there New game leads to the
// item selection and its close leads back. Frames are stepped after most clicks, since a requested
// state begins in a later frame.
class StageWindowWaysBackTest : public StageScreenTest {
  protected:
    void SetUp() override {
        engine::Random::Seed(3);
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 3, 2, 1), MakeLevel(2, 10, 3, 2, 1)});
    }
    void PlayToGameOver() {
        StartPlay();
        // A column holds two rings in these levels, so these two fill it.
        Fill(0, {5, 6});  // full, and no row can be made with it
        while (stage->State() != StageState::SS_Continue) Frame();
        // The continue offer comes before the game over and has to be turned down to get there.
        stage->OnContinuePanelCloseButtonClick();
        Frame();
        ASSERT_EQ(stage->State(), StageState::SS_GameOver);
    }
    GameOverWindow* GameOver() const { return engine::FindObjectOfType<GameOverWindow>(true); }
    ShopItemGroup* Shop() const { return engine::FindObjectOfType<ShopItemGroup>(true); }
};

TEST_F(StageWindowWaysBackTest, NewGameAndCloseTwiceComeBackToTheGameOverWindow) {
    PlayToGameOver();
    EXPECT_EQ(ShownDialogs(), std::vector<std::string>{"GameOverWindow"});
    // The second round shows that the window that came back works like the first one.
    for (int round = 0; round < 2; ++round) {
        GameOver()->OnNewButtonClick();
        Frames(2);
        EXPECT_EQ(stage->State(), StageState::SS_End);
        ASSERT_FALSE(ShownDialogs().empty());
        EXPECT_EQ(ShownDialogs().front(), "ShopItemGroup") << round;
        Shop()->OnCloseButtonClick();
        Frame();
        EXPECT_EQ(ShownDialogs(), std::vector<std::string>{"GameOverWindow"}) << round;
    }
    GameOver()->OnMainMenuButtonClick();
    Frames(2);
    EXPECT_EQ(host.mainMenuLoads, 1);
    // Going back and forth twice must not record the same game again.
    EXPECT_EQ(host.questChecks, 1) << "the game was recorded once";
}

TEST_F(StageWindowWaysBackTest, NewGameFromTheWindowThatCameBackStartsAGame) {
    PlayToGameOver();
    GameOver()->OnNewButtonClick();
    Frames(2);
    Shop()->OnCloseButtonClick();
    // No frame runs after the close, so the returned window has to take this click at once.
    GameOver()->OnNewButtonClick();
    Frames(2);
    EXPECT_TRUE(Shop()->IsActive());
    stage->OnReadyButtonClick();
    Frames(3);
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    EXPECT_EQ(ShownDialogs(), std::vector<std::string>{});
}

TEST_F(StageWindowWaysBackTest, ThePauseAndItsOptionsAreListedTopmostFirst) {
    StartPlay();
    stage->OnOptionButtonClick();
    Frame();
    EXPECT_EQ(ShownDialogs(), std::vector<std::string>{"PausePanel"});
    Ui()->ShowOptionPanel();
    // The extra parentheses keep the comma in the list from splitting the macro's arguments.
    EXPECT_EQ(ShownDialogs(), (std::vector<std::string>{"OptionWindow", "PausePanel"}));
}

}  // namespace
