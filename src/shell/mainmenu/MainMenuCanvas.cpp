/*
 * Carries out what the main menu's keys ask for and sets the menu up when it starts. A difficulty
 * key stores the level on the player and opens the item selection, whose ready key then changes to
 * the game stage; the daily and tutorial keys change the scene directly. Windows, player and scene
 * change are reached through pointers and hooks that are tested first, so an absent one drops that
 * step without an error.
 */
#include "shell/mainmenu/MainMenuCanvas.h"

#include "shell/replay/DailyRecord.h"

#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "rewards/RewardVideoAdsManager.h"
#include "shell/mainmenu/GoldButton.h"
#include "shell/mainmenu/ScoreButton.h"
#include "shell/windows/LanguageWindow.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/OptionWindow.h"
#include "shell/windows/QuitWindow.h"
#include "shell/windows/RewardWindow.h"
#include "shell/windows/ShopItemGroup.h"

// The order matters: all windows are hidden first and the daily reward is opened last, since
// hiding afterwards would close it again.
void MainMenuCanvas::Start() {
    PlayMenuTune();
    if (shopItemGroup_) shopItemGroup_->WindowShowHide(false);
    if (optionWindow_) optionWindow_->WindowShowHide(false);
    if (languageWindow_) languageWindow_->WindowShowHide(false);
    if (rewardWindow_) rewardWindow_->WindowShowHide(false);
    if (quitWindow_) quitWindow_->WindowShowHide(false);

    // The menu hands itself over as the IUiTranslatorManager, whose GetAllUiTranslator lists the
    // translated labels under this canvas.
    if (languageWindow_) languageWindow_->uiTranslatorManager_ = this;
    if (rewardWindow_ && Roots().setRewardHandler) Roots().setRewardHandler(rewardWindow_->Handler());

    if (const QuestManager* quest = Roots().questManager) {
        if (scoreEasy_) scoreEasy_->SetScore(quest->scoreHighEasy_);
        if (scoreNormal_) scoreNormal_->SetScore(quest->scoreHighNormal_);
        if (scoreHard_) scoreHard_->SetScore(quest->scoreHighHard_);
    }
    SetBestScoreMark();

    if (Player* player = Roots().player;
        player && rewardWindow_ && player->dailyRewardManager_.CanGetReward()) {
        rewardWindow_->Init(RewardWindow::RewardType::DailyLogin, 0);
        rewardWindow_->WindowShowHide(true);
    }
}

// Places the mark beside the key whose score equals the overall best. With a best of 900 and
// scores of 500, 900 and 900, Normal gets it, as the first match wins. The mark is hidden up
// front, so every early return leaves it hidden, including the one for a best of 0.
void MainMenuCanvas::SetBestScoreMark() {
    if (!bestScoreMark_) return;
    bestScoreMark_->SetActive(false);
    const QuestManager* quest = Roots().questManager;
    if (!quest || quest->scoreHigh_ == 0) return;
    ScoreButton* best = nullptr;
    // Easier difficulties first, so equal scores favour the easier one.
    if (quest->scoreHigh_ == quest->scoreHighEasy_) {
        best = scoreEasy_;
    } else if (quest->scoreHigh_ == quest->scoreHighNormal_) {
        best = scoreNormal_;
    } else if (quest->scoreHigh_ == quest->scoreHighHard_) {
        best = scoreHard_;
    }
    if (!best) return;
    const engine::Vector3 buttonPos = best->transform().LocalPosition();
    // The exact float comparison works for a key placed at this very constant; any other height,
    // however far off, still gets the mark.
    if (buttonPos.y == kHiddenButtonY) return;
    bestScoreMark_->SetActive(true);
    const engine::Vector3 own = bestScoreMark_->transform().LocalPosition();
    // Only the height follows the key, while x and z stay as built. A key at y -20 puts the mark
    // at -24. The two heights compare because mark and keys share one parent node.
    bestScoreMark_->transform().SetLocalPosition({own.x, buttonPos.y - kBestMarkOffsetY, own.z});
}

// The level has to be on the player before the game starts, because the later scene change carries
// no difficulty of its own.
void MainMenuCanvas::OnEasyButtonClick() {
    if (Player* player = Roots().player) player->currentLevelDifficulty_ = LevelDifficulty::Easy;
    OnNewGameButtonClick();
}

void MainMenuCanvas::OnNormalButtonClick() {
    if (Player* player = Roots().player) player->currentLevelDifficulty_ = LevelDifficulty::Normal;
    OnNewGameButtonClick();
}

void MainMenuCanvas::OnHardButtonClick() {
    if (Player* player = Roots().player) player->currentLevelDifficulty_ = LevelDifficulty::Hard;
    OnNewGameButtonClick();
}

void MainMenuCanvas::OnDailyButtonClick() {
    // Today's board, straight into play: no items to choose.
    DailyRecord::Begin();
    if (Roots().changeScene) Roots().changeScene(SceneType::MainMenu, SceneType::GameStage);
}

// Init runs at every opening, so the selection is set up anew each time and not just once per
// menu.
void MainMenuCanvas::OnNewGameButtonClick() {
    if (!shopItemGroup_) return;
    shopItemGroup_->WindowShowHide(true);
    shopItemGroup_->Init();
}

void MainMenuCanvas::OnReadyButtonClick() {
    if (Roots().changeScene) Roots().changeScene(SceneType::MainMenu, SceneType::GameStage);
}

void MainMenuCanvas::OhHelpButtonClick() {
    if (Roots().changeScene) Roots().changeScene(SceneType::MainMenu, SceneType::Tutorial);
}

void MainMenuCanvas::OnOptionButtonClick() {
    if (optionWindow_) optionWindow_->WindowShowHide(true);
}

void MainMenuCanvas::OnAddGoldButtonClick() {
    Player* player = Roots().player;
    if (!player) return;
    player->rewardVideoAdsManager_.ShowVideoAds();
    if (Roots().videoAdsRewardTest) Roots().videoAdsRewardTest();
}

void MainMenuCanvas::OnClearDataButtonClick() {
    // The records are cleared either way; a saved game that cannot be rebuilt is logged by LoadSave.
    if (LoadSave* ls = Roots().loadSave) (void)ls->ResetData();
}

void MainMenuCanvas::OnBackButtonPress() {
    if (!quitWindow_) return;
    // A toggle: the same press that opens the quit dialog closes it again.
    quitWindow_->WindowShowHide(!quitWindow_->IsActive());
}

// One press closes one window. The language window is tested before the options it is opened from:
// with both open, the first press closes the language window, the second the options, and a third
// opens the quit dialog.
void MainMenuCanvas::OnBackKey() {
    if (languageWindow_ && languageWindow_->IsActive()) {
        languageWindow_->WindowShowHide(false);
    } else if (optionWindow_ && optionWindow_->IsActive()) {
        optionWindow_->WindowShowHide(false);
    } else if (rewardWindow_ && rewardWindow_->IsActive()) {
        rewardWindow_->OnOkButtonClick();  // closing takes the reward, as OK does
    } else if (shopItemGroup_ && shopItemGroup_->IsActive()) {
        shopItemGroup_->WindowShowHide(false);
    } else {
        OnBackButtonPress();
    }
}

void MainMenuCanvas::PlayNormalButtonSound() {
    PlayButtonClick();
}

// Searches the hierarchy at each call, so labels added after the menu was built can be found too.
std::vector<UiTranslator*> MainMenuCanvas::GetAllUiTranslator() {
    return gameObject().GetComponentsInChildren<UiTranslator>();
}
