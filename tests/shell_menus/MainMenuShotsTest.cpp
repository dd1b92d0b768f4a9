// The main menu and each dialog drawn headless in English and Korean (and German and Russian, whose
// texts run longest), written to the build folder's screens/ to be looked at.

#include "ScreenFixture.h"
#include "shell/dashboard/CloudWaitPanel.h"
#include "shell/dashboard/SdkDashboard.h"
#include "shell/mainmenu/MainMenuCanvas.h"
#include "shell/mainmenu/MainMenuScene.h"
#include "shell/windows/LanguageWindow.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/QuitWindow.h"
#include "shell/windows/RatingWindow.h"
#include "shell/windows/RewardWindow.h"
#include "shell/windows/ShopItemGroup.h"
#include "shell/windows/WindowBuilders.h"

namespace {

class MainMenuShotsTest : public ScreenFixture, public ::testing::WithParamInterface<int> {};

// One walk through the menu. Each dialog is closed before the next picture that should not contain
// it, so a new step must also leave the menu clear behind it.
TEST_P(MainMenuShotsTest, EveryScreen) {
    OpenDisplay();
    SetLanguage(GetParam());
    const char* names[] = {"", "en", "ko", "ja", "zhs", "zht", "es", "pt", "fr", "de", "ru", "it"};
    const std::string lang = names[GetParam()];
    player.AddGold(12345, false);
    // The overall best equals the Normal score, so the best mark stands beside the Normal button.
    quests.scoreHigh_ = 48210;
    quests.scoreHighEasy_ = 12800;
    quests.scoreHighNormal_ = 48210;
    MainMenuCanvas* menu = BuildMainMenuCanvas(*canvasObj);
    rt.Step(0.016);
    // The daily reward opens by itself when one is due and would cover the menu. OK closes it and
    // pays it out, so the later pictures can show more than the gold added above.
    if (menu->rewardWindow_->IsActive()) {
        Shot("daily_" + lang);
        menu->rewardWindow_->OnOkButtonClick();
    }
    Shot("mainmenu_" + lang);
    menu->OnNormalButtonClick();
    Shot("shop_" + lang);
    menu->shopItemGroup_->WindowShowHide(false);
    menu->OnOptionButtonClick();
    Shot("option_" + lang);
    menu->optionWindow_->OnLangueageButtonClick();
    Shot("language_" + lang);
    // The language window was opened from the option window, so both have to be closed here.
    menu->languageWindow_->WindowShowHide(false);
    menu->optionWindow_->WindowShowHide(false);
    menu->OnBackButtonPress();
    Shot("quit_" + lang);
    // The second back press closes the quit dialog that the first one opened.
    menu->OnBackButtonPress();
    menu->rewardWindow_->RewardEventHandler(RewardWindow::RewardType::Ads, 50);
    Shot("reward_" + lang);
    menu->rewardWindow_->OnOkButtonClick();
    // The rating window is built here, on the same canvas as the menu.
    RatingWindow* rating = BuildRatingWindow(*canvasObj);
    rating->WindowShowHide(true);
    Shot("rating_" + lang);
    rating->WindowShowHide(false);
    auto* dash = engine::FindObjectOfType<SdkDashboard>();
    dash->ShowCloudWaitAni();
    dash->cloudWaitPanel_->ShowWaitWindow(true);
    // One long step moves the wait animation on before the picture is taken. Being the last
    // picture, it needs no closing.
    rt.Step(0.7);
    Shot("cloudwait_" + lang);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainMenuShotsTest,
                         ::testing::Values(1, 2, 9, 10));  // English, Korean, and the longest texts

}  // namespace
