/*
 * Turns what the stage reports into what the player sees and hears in front of the board: sounds,
 * floating scores, banners, the gold group and the windows. Sounds go out through host_, and
 * window calls are passed on to windows_; either may be null, and the calls that depend on it then
 * do nothing. Init fits the gates to the level and hides the panels before play, while
 * ResetByLevel refits the gates and announces the new level. A row's score comes first and is
 * remembered in lastScore_, so that a chain bonus reported afterwards can join the same number.
 */
#include "shell/stagescreen/GameStageUiCanvas.h"

#include <fmt/format.h>

#include "data/LevelData.h"
#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/Text.h"
#include "shell/stagescreen/BackgroundUiCanvas.h"
#include "shell/stagescreen/FxAddScore.h"
#include "stage/BucketCap.h"
#include "stage/GameStageManager.h"
#include "stage/StageHost.h"

namespace {

// A missing host means silence, not an error. The step matters to ChainStep, which passes the
// number of lines; the other effects here leave it at 0.
void Effect(StageHost* host, StageEffect effect, int step = 0) {
    if (host) host->PlayEffect(effect, step);
}

}  // namespace

void GameStageUiCanvas::Init(const LevelData& levelData) {
    FitToLevel(levelData);
    if (windows_) {
        windows_->LanguageWindowSetTranslatorManager();
        windows_->RegisterRewardHandler();
    }
    HidePanels();
}

// Unlike Init, this leaves the panels alone, so the gold group stays as it was when the level
// changes mid-game.
void GameStageUiCanvas::ResetByLevel(const LevelData& levelData) {
    // Only the stage calls this, when the player reaches the next level.
    FitToLevel(levelData);
    ShowLevelUp(levelData.level_);
}

void GameStageUiCanvas::ShowLevelUp(int level) {
    Effect(host_, StageEffect::LevelUp);
    if (!levelUpBanner_) return;
    if (levelUpTitle_) levelUpTitle_->text = UiTranslator::GetString("ui.stage.levelup", 0);
    if (levelUpLevel_) levelUpLevel_->text = BackgroundUiCanvas::LevelCaption(level);
    // A second level-up can come while the banner is still up. Without this stop, the earlier
    // routine would wake at its own time and hide the new banner early.
    StopRoutine(levelUpRoutine_);
    // Shown again from the start: the pop plays each time the banner is switched on.
    levelUpBanner_->SetActive(false);
    levelUpRoutine_ = StartRoutine(LevelUpBanner());
}

engine::Routine GameStageUiCanvas::LevelUpBanner() {
    levelUpBanner_->SetActive(true);
    co_await engine::WaitSeconds{kLevelUpSeconds};
    levelUpBanner_->SetActive(false);
}

void GameStageUiCanvas::FitToLevel(const LevelData& levelData) {
    if (bucketCap_) bucketCap_->Init(levelData);
}

// Changes visibility only and may be called again at any time, since hidden panels just stay
// hidden. The gold group remains off until ShowGoldGroup.
void GameStageUiCanvas::HidePanels() {
    if (goldUiGroup_) goldUiGroup_->SetActive(false);
    ShowBanner(false);
    if (levelUpBanner_) levelUpBanner_->SetActive(false);
    if (windows_) {
        windows_->ContinueWindowShowHide(false);
        windows_->GameoverWindowShowHide(false);
        windows_->RatingWindowShowHide(false);
        windows_->ShopItemGroupShowHide(false);
        windows_->RewardWindowShowHide(false);
    }
    if (pausePanel_) pausePanel_->SetActive(false);
    if (windows_) {
        windows_->OptionWindowShowHide(false);
        windows_->LanguageWindowShowHide(false);
    }
}

engine::GameObject* GameStageUiCanvas::SpawnFloatingScore(float worldPosY) {
    if (!fxAddScorePref_.IsValid()) return nullptr;
    engine::GameObject* obj = fxAddScorePref_.Instantiate(&gameObject());
    if (!obj) return nullptr;
    // The canvas uses 100 units per world unit, so a row at world height 2.5 puts its number at y
    // = 250.
    obj->transform().SetLocalPosition(
        {0.0f, worldPosY * 100.0f, GameStageManager::ConstDefine.fxPosZAddScore});
    obj->transform().SetLocalScale(engine::Vector3::One());
    return obj;
}

void GameStageUiCanvas::ShowFxAddScore(const RowScore& row) {
    engine::GameObject* obj = SpawnFloatingScore(row.worldPosY);
    if (!obj) return;
    auto* fx = obj->GetComponent<FxAddScore>();
    if (fx) fx->Init(row.color, row.score, row.xScore);
    lastScore_ = engine::Ref<FxAddScore>(fx);
}

void GameStageUiCanvas::ShowChainBonus(int bonus, float worldPosY) {
    // The effect destroys itself when its animation ends, so the reference is looked up anew here
    // and may come back null.
    FxAddScore* fx = lastScore_.Get();
    if (!fx) {
        // Its row's number is gone: the bonus rises alone.
        engine::GameObject* obj = SpawnFloatingScore(worldPosY);
        fx = obj ? obj->GetComponent<FxAddScore>() : nullptr;
        if (!fx) return;
        // Init has to run before ShowBonus because it hides the bonus text. The multiplier 1.0 is
        // below Init's 1.1 threshold, so no "X" figure appears, and the 0 is hidden just after.
        fx->Init(engine::Color::White(), 0, 1.0f);
        if (fx->scoreText_) fx->scoreText_->gameObject().SetActive(false);
    }
    fx->ShowBonus(bonus);
}

// A single row gets only a sound. From two rows on the banner flashes too: 2 and 3 have their own
// words, and 4 or more share the last one.
void GameStageUiCanvas::RemoveMultiLine(int lines) {
    if (lines < 2) {
        Effect(host_, StageEffect::RowClear);
        return;
    }
    Effect(host_, StageEffect::ChainStep, lines);
    if (removeMultiLine_) removeMultiLine_->text = lines == 2 ? "DOUBLE" : lines == 3 ? "TRIPLE" : "QUATER";
    StartRoutine(ShowFxRemoveMultiLine());
}

engine::Routine GameStageUiCanvas::ShowFxRemoveMultiLine() {
    // Three flashes of 0.5 s on and 0.25 s off, 2.25 s in all, ending with the banner hidden.
    for (int i = 0; i < 3; ++i) {
        ShowBanner(true);
        co_await engine::WaitSeconds{0.5f};
        ShowBanner(false);
        co_await engine::WaitSeconds{0.25f};
    }
}

void GameStageUiCanvas::ShowBanner(bool show) {
    if (removeMultiLine_) removeMultiLine_->gameObject().SetActive(show);
}

void GameStageUiCanvas::ShowContinuePanel(const StageSummary& game) {
    if (!windows_) return;
    windows_->ContinueWindowShowHide(true);
    windows_->ContinueWindowInit(game.continueCount, game.continuePrice, game.bestScore, game.score,
                                 game.playTime, game.level);
}

// With a best of 400, a score of 500 plays NewBest, while 400 or a first game ending on 0 plays
// GameOver.
void GameStageUiCanvas::ShowGameOverPanel(const StageSummary& game) {
    if (!windows_) return;
    windows_->GameoverWindowShowHide(true);
    // The best is still the one before this game here: a game with points above it is a new best.
    Effect(host_,
           game.score > 0 && game.score > game.bestScore ? StageEffect::NewBest : StageEffect::GameOver);
    windows_->GameoverWindowInit(game.score, game.gainGold, game.playTime, game.level);
}

void GameStageUiCanvas::ShowItemSelectPanel() {
    if (!windows_) return;
    windows_->ShopItemGroupShowHide(true);
    windows_->ShopItemGroupInit();
}

void GameStageUiCanvas::ShowHidePausePanel(bool show) {
    if (pausePanel_) pausePanel_->SetActive(show);
}

void GameStageUiCanvas::ShowOptionPanel() {
    if (windows_) windows_->OptionWindowShowHide(true);
}

void GameStageUiCanvas::ShowGoldGroup() {
    if (goldUiGroup_) goldUiGroup_->SetActive(true);
}

void GameStageUiCanvas::MoveRefused(int /*bucketIndex*/) {
    Effect(host_, StageEffect::Refused);
}

void GameStageUiCanvas::GoldRingCollected(int /*bucketIndex*/) {
    Effect(host_, StageEffect::GoldRing);
}

void GameStageUiCanvas::ColumnInDanger(int /*bucketIndex*/) {
    Effect(host_, StageEffect::Danger);
}

void GameStageUiCanvas::ColumnOverflowed(int /*bucketIndex*/) {
    Effect(host_, StageEffect::Overflow);
}

void GameStageUiCanvas::OnReadyButtonClick() {
    if (!stageManager_) return;
    // The stage decides whether a new board may start; a refusal changes nothing here and only
    // logs the state it was in.
    if (stageManager_->NewBoardAfterGameOver()) return;
    engine::Log::Error(fmt::format("GameStageUiCanvas.OnReadyButtonClick(), stageManager.State:{}",
                                   ToString(stageManager_->State())));
}

void GameStageUiCanvas::PlayNormalButtonSound() {
    if (host_) host_->PlaySound(StageSound::NormalButtonClick);
}

std::vector<UiTranslator*> GameStageUiCanvas::GetAllUiTranslator() {
    return uiTranslators_;
}

// The state is handed straight to the window and not kept here, so windows_ must be attached
// before this call or the state is lost.
void GameStageUiCanvas::SetContinueState(BaseState* state) {
    if (windows_) windows_->ContinueWindowSetState(state);
}

void GameStageUiCanvas::SetGameOverState(BaseState* state) {
    if (windows_) windows_->GameoverWindowSetState(state);
}
