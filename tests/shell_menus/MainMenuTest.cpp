// The main menu on a hand-stepped clock: the gold count-up, the score keys, the best mark, the
// back key and the reward shown on entry.

#include <gmock/gmock.h>

#include "ScreenFixture.h"
#include "engine/app/Automation.h"
#include "engine/ui/Text.h"
#include "shell/dashboard/GameServiceWindows.h"
#include "shell/mainmenu/GoldButton.h"
#include "shell/mainmenu/MainMenuCanvas.h"
#include "shell/mainmenu/MainMenuScene.h"
#include "shell/mainmenu/ScoreButton.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/QuitWindow.h"
#include "shell/windows/RewardWindow.h"
#include "shell/windows/ShopItemGroup.h"

namespace {

// The menu is not built in SetUp. Each test first sets the gold, scores and reward date it needs
// and then calls Open, which builds the menu from them.
class MainMenuTest : public ScreenFixture {
  protected:
    // Menus built after the records are set, as every load of the menu scene is.
    MainMenuCanvas* Open() {
        MainMenuCanvas* menu = BuildMainMenuCanvas(*canvasObj);
        // One frame lets the new components start, so the labels and the entry reward are in place
        // when the test looks.
        rt.Step(0.016);
        return menu;
    }
    // Call it before Open, because an unclaimed reward opens its window on entry and would lie
    // over the menu. The fixture's clock stands still, so the day cannot change during a test.
    void NoDailyReward() {
        // Claimed today already.
        player.dailyRewardManager_.SetRewardDate(engine::DateTime::Now());
    }
};

TEST_F(MainMenuTest, GoldCountsUpInNineStepsThenLandsOnTheRealAmount) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    GoldButton* gold = menu->goldButton_;
    gold->SetGold(100);
    // Adds the difference to whatever the player owns, which makes the balance exactly 1000. The
    // label still stands at 100 from SetGold.
    player.AddGold(1000 - player.Gold(), false);
    gold->UpdateGold();
    // UpdateGold takes the first step at once. The difference is 900 and a step is a tenth of it,
    // 90, so the label already reads 190 before the clock moves. Eight ticks bring 910 and the
    // ninth lands on 1,000.
    std::vector<std::string> seen{gold->txtGold_->text};
    for (int i = 0; i < 9; ++i) {
        rt.Step(0.05);
        seen.push_back(gold->txtGold_->text);
    }
    EXPECT_THAT(
        seen, ::testing::ElementsAre("190", "280", "370", "460", "550", "640", "730", "820", "910", "1,000"));
    EXPECT_EQ(gold->goldValue_, 1000);
}

TEST_F(MainMenuTest, GoldDifferenceBelowTenStandsStillThenJumps) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    GoldButton* gold = menu->goldButton_;
    gold->SetGold(player.Gold());
    const int start = player.Gold();
    // A tenth of 7 is 0 in whole numbers, so the steps add nothing and the last tick alone sets
    // the real amount.
    player.AddGold(7, false);
    gold->UpdateGold();
    for (int i = 0; i < 8; ++i) {
        rt.Step(0.05);
        EXPECT_EQ(gold->goldValue_, start);
    }
    rt.Step(0.05);
    EXPECT_EQ(gold->goldValue_, start + 7);
}

TEST_F(MainMenuTest, GoldCountsDownAfterSpending) {
    NoDailyReward();
    // Set before Open, so the menu enters with 2,000 and does not count up to it.
    player.AddGold(2000 - player.Gold(), false);
    MainMenuCanvas* menu = Open();
    GoldButton* gold = menu->goldButton_;
    EXPECT_EQ(gold->txtGold_->text, "2,000");
    player.AddGold(-1000, false);
    gold->UpdateGold();
    // The difference is -1000, so each step takes 100 away and the first is taken at once.
    EXPECT_EQ(gold->txtGold_->text, "1,900");
    for (int i = 0; i < 9; ++i) rt.Step(0.05);
    EXPECT_EQ(gold->txtGold_->text, "1,000");
}

TEST_F(MainMenuTest, WithNoGamePlayedOnlyCentredCaptionsAndNoMark) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    // A caption at height 0 is centred. With a score to show it moves up to make room, as the next
    // test checks.
    for (ScoreButton* b : {menu->scoreEasy_, menu->scoreNormal_, menu->scoreHard_}) {
        EXPECT_EQ(b->caption_->transform().LocalPosition().y, 0.0f);
        EXPECT_FALSE(b->scoreText_->gameObject().activeSelf());
    }
    EXPECT_FALSE(menu->bestScoreMark_->activeSelf());
}

TEST_F(MainMenuTest, ScoreShowsUnderARaisedCaption) {
    NoDailyReward();
    // The overall best and the Normal best are separate fields, so both are set to keep the
    // records consistent. Easy stays at 0 and must show no score.
    quests.scoreHigh_ = quests.scoreHighNormal_ = 1234567;
    MainMenuCanvas* menu = Open();
    EXPECT_EQ(menu->scoreNormal_->caption_->transform().LocalPosition().y, 15.0f);
    EXPECT_TRUE(menu->scoreNormal_->scoreText_->gameObject().activeSelf());
    EXPECT_EQ(menu->scoreNormal_->scoreText_->text, "1,234,567");
    EXPECT_FALSE(menu->scoreEasy_->scoreText_->gameObject().activeSelf());
}

// One set of records and the button the mark must stand at. `best` is kept apart from the three
// scores, so a case can hold a best that belongs to none of them.
struct MarkCase {
    int easy, normal, hard, best;
    int expected;  // 0 easy, 1 normal, 2 hard, -1 hidden
};

class BestMarkTest : public MainMenuTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(BestMarkTest, StandsBesideTheButtonHoldingTheBest) {
    NoDailyReward();
    const MarkCase c = GetParam();
    quests.scoreHighEasy_ = c.easy;
    quests.scoreHighNormal_ = c.normal;
    quests.scoreHighHard_ = c.hard;
    quests.scoreHigh_ = c.best;
    MainMenuCanvas* menu = Open();
    // Leaves early because -1 cannot index the buttons below.
    if (c.expected < 0) {
        EXPECT_FALSE(menu->bestScoreMark_->activeSelf());
        return;
    }
    // In the order that MarkCase::expected counts them: easy, normal, hard.
    ScoreButton* keys[] = {menu->scoreEasy_, menu->scoreNormal_, menu->scoreHard_};
    ASSERT_TRUE(menu->bestScoreMark_->activeSelf());
    EXPECT_FLOAT_EQ(menu->bestScoreMark_->transform().LocalPosition().y,
                    keys[c.expected]->transform().LocalPosition().y - 4.0f);
}

// With all zeros every score equals the best, yet no mark may show, since 0 means no game was
// played. In the last case 999 matches none of 100, 200 and 300, so the mark hides too.
INSTANTIATE_TEST_SUITE_P(Cases, BestMarkTest,
                         ::testing::Values(MarkCase{500, 0, 500, 500, 0},  // equal scores favour the easier
                                           MarkCase{100, 900, 500, 900, 1}, MarkCase{100, 200, 300, 300, 2},
                                           MarkCase{0, 0, 0, 0, -1},
                                           MarkCase{100, 200, 300, 999, -1}));  // no button holds it

TEST_F(MainMenuTest, NoMarkBesideAButtonPlacedOffTheMenu) {
    NoDailyReward();
    quests.scoreHigh_ = quests.scoreHighHard_ = 700;
    MainMenuCanvas* menu = Open();
    // Moved after Open, so the mark has to be placed again by hand. Hard still holds the best of
    // 700; the button's position alone must hide the mark.
    menu->scoreHard_->transform().SetLocalPosition({0, MainMenuCanvas::kHiddenButtonY, 0});
    menu->SetBestScoreMark();
    EXPECT_FALSE(menu->bestScoreMark_->activeSelf());
}

TEST_F(MainMenuTest, BackKeyTwiceOpensThenClosesTheQuitDialog) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    EXPECT_FALSE(menu->quitWindow_->IsActive());
    // The tap goes through the real input path and gets two frames before the result is read.
    engine::Input::InjectKeyTap(engine::Key::Back);
    rt.Step(0.016);
    rt.Step(0.016);
    EXPECT_TRUE(menu->quitWindow_->IsActive());
    engine::Input::InjectKeyTap(engine::Key::Back);
    rt.Step(0.016);
    rt.Step(0.016);
    EXPECT_FALSE(menu->quitWindow_->IsActive());
}

// Escape closes the window on top that has a close key, Ranks and Awards included, and never
// opens the quit dialog beneath them.
TEST_F(MainMenuTest, BackKeyClosesTheServiceWindowsAndLeavesNothingBeneath) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    LeaderboardWindow* ranks = BuildLeaderboardWindow(*canvasObj);
    AchievementWindow* awards = BuildAchievementWindow(*canvasObj);
    // One press of the back key, with the two frames it needs to take effect. Each call should
    // close at most one window.
    auto back = [&] {
        engine::Input::InjectKeyTap(engine::Key::Back);
        rt.Step(0.016);
        rt.Step(0.016);
    };
    ranks->Open("");
    rt.Step(0.016);
    back();
    EXPECT_FALSE(ranks->IsShown());
    EXPECT_FALSE(menu->quitWindow_->IsActive()) << "no quit dialog left beneath";
    awards->WindowShowHide(true);
    rt.Step(0.016);
    back();
    EXPECT_FALSE(awards->IsShown());
    EXPECT_FALSE(menu->quitWindow_->IsActive());
    // Two at once: the later one first, then the one under it.
    menu->OnOptionButtonClick();
    // Opened after the options and therefore on top, so the first press must close it and leave
    // the options open.
    ranks->Open("");
    rt.Step(0.016);
    back();
    EXPECT_FALSE(ranks->IsShown());
    EXPECT_TRUE(menu->optionWindow_->IsActive());
    back();
    EXPECT_FALSE(menu->optionWindow_->IsActive());
    EXPECT_FALSE(menu->quitWindow_->IsActive());
    // With every window closed the key offers to quit, as before.
    back();
    EXPECT_TRUE(menu->quitWindow_->IsActive());
}

TEST_F(MainMenuTest, BackKeyClosesAnOpenDialogBeforeOfferingToQuit) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    menu->OnOptionButtonClick();
    // Calls the handler directly, without input or frames, so each call must have its effect at
    // once: the first closes the options, the second opens the quit dialog.
    menu->OnBackKey();
    EXPECT_FALSE(menu->optionWindow_->IsActive());
    EXPECT_FALSE(menu->quitWindow_->IsActive());
    menu->OnBackKey();
    EXPECT_TRUE(menu->quitWindow_->IsActive());
}

TEST_F(MainMenuTest, DifficultyKeysSetTheDifficultyAndOpenAFreshItemSelection) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    menu->OnHardButtonClick();
    EXPECT_EQ(player.currentLevelDifficulty_, LevelDifficulty::Hard);
    EXPECT_TRUE(menu->shopItemGroup_->IsActive());
    // One entry for each row of the item table, so the list follows the table and holds no
    // leftovers.
    EXPECT_EQ(static_cast<int>(menu->shopItemGroup_->shopItemList_.size()), tables.ItemTbl().Count());
}

TEST_F(MainMenuTest, ReadyAndHelpChangeScene) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    // The fixture records scene changes without loading anything, so the same menu can take both
    // calls.
    menu->OnReadyButtonClick();
    menu->OhHelpButtonClick();
    using P = std::pair<SceneType, SceneType>;
    // ElementsAre checks the order too, and fails on a third change.
    EXPECT_THAT(sceneChanges, ::testing::ElementsAre(P{SceneType::MainMenu, SceneType::GameStage},
                                                     P{SceneType::MainMenu, SceneType::Tutorial}));
}

TEST_F(MainMenuTest, DailyRewardOpensByItselfWithTheComputedAmount) {
    // No NoDailyReward here: the reward is still due, so Open alone has to bring up the window.
    MainMenuCanvas* menu = Open();
    ASSERT_TRUE(menu->rewardWindow_->IsActive());
    // Asked before OK, while the reward is unclaimed. Pressing OK pays this amount and closes the
    // claim for the day.
    const int due = player.dailyRewardManager_.CalcReward();
    EXPECT_GT(due, 0);
    EXPECT_EQ(menu->rewardWindow_->name_->text, std::to_string(due));
    EXPECT_EQ(menu->rewardWindow_->title_->text, "Daily bonus");
    const int before = player.Gold();
    menu->rewardWindow_->OnOkButtonClick();
    EXPECT_EQ(player.Gold(), before + due);
    EXPECT_FALSE(menu->rewardWindow_->IsActive());
    EXPECT_FALSE(player.dailyRewardManager_.CanGetReward());
}

TEST_F(MainMenuTest, AVideoRewardShownThroughTheRegisteredHandlerPaysNothingMoreOnOk) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    // The menu hands its handler over through the roots and the fixture keeps it. Calling an empty
    // std::function would throw, so this stops the test first.
    ASSERT_TRUE(rewardHandler);
    rewardHandler(RewardWindow::RewardType::Ads, 50);
    EXPECT_TRUE(menu->rewardWindow_->IsActive());
    EXPECT_EQ(menu->rewardWindow_->title_->text, "Video reward");
    EXPECT_EQ(menu->rewardWindow_->name_->text, "50");
    const int before = player.Gold();
    menu->rewardWindow_->OnOkButtonClick();
    // For a video the window just reports the amount; unlike the daily bonus, OK must not add it
    // to the balance.
    EXPECT_EQ(player.Gold(), before);
}

TEST_F(MainMenuTest, AddGoldTestUsesOneVideoCreditAndGrantsTheReward) {
    NoDailyReward();
    MainMenuCanvas* menu = Open();
    int granted = 0;
    MenuRoots roots = Roots();
    roots.videoAdsRewardTest = [&] { ++granted; };
    // Bound after the menu was opened, so the click has to read the current roots and not a copy
    // taken when the menu was built.
    BindMenuRoots(roots);
    const int credits = player.rewardVideoAdsManager_.AccumulateAdsCount();
    menu->OnAddGoldButtonClick();
    EXPECT_EQ(player.rewardVideoAdsManager_.AccumulateAdsCount(), credits - 1);
    EXPECT_EQ(granted, 1);
}

TEST_F(MainMenuTest, ScriptsReachTheMenuOperationsByName) {
    NoDailyReward();
    // The names exist for scripts once they are registered, so all three groups come before the
    // first call.
    RegisterMainMenuAutomation();
    RegisterWindowsAutomation();
    RegisterDashboardAutomation();
    MainMenuCanvas* menu = Open();
    std::string error;
    ASSERT_TRUE(engine::Automation::Call("MainMenuCanvas", "OnNormalButtonClick", std::nullopt, error))
        << error;
    EXPECT_EQ(player.currentLevelDifficulty_, LevelDifficulty::Normal);
    EXPECT_TRUE(menu->shopItemGroup_->IsActive());
    // The number stands for the flag: 0 hides the window, 1 shows it. Operations without an
    // argument take nullopt.
    ASSERT_TRUE(engine::Automation::Call("ShopItemGroup", "WindowShowHide", 0, error)) << error;
    EXPECT_FALSE(menu->shopItemGroup_->IsActive());
    ASSERT_TRUE(engine::Automation::Call("OptionWindow", "WindowShowHide", 1, error)) << error;
    EXPECT_TRUE(menu->optionWindow_->IsActive());
    // These two are looked up and not called, so the test neither starts a cloud save nor asks the
    // application to quit.
    EXPECT_TRUE(engine::Automation::Has("SdkDashboard", "OnCloudSaveButtonClick"));
    EXPECT_TRUE(engine::Automation::Has("QuitWindow", "OnQuitButtonClick"));
}

}  // namespace
