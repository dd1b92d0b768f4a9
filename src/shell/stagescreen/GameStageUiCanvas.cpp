#include "shell/stagescreen/GameStageUiCanvas.h"

#include <fmt/format.h>

#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/Text.h"
#include "shell/stagescreen/FxAddScore.h"
#include "stage/BucketCap.h"
#include "stage/GameStageManager.h"
#include "stage/GameStageResourceManager.h"
#include "stage/StageHost.h"

namespace {

void Effect(GameStageManager* stage, StageEffect effect, int step = 0) {
    if (stage && stage->host_) stage->host_->PlayEffect(effect, step);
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

void GameStageUiCanvas::ResetByLevel(const LevelData& levelData) {
    // Only the stage calls this, when the player reaches the next level.
    Effect(stageManager_, StageEffect::LevelUp);
    FitToLevel(levelData);
}

void GameStageUiCanvas::FitToLevel(const LevelData& levelData) {
    if (bucketCap_) bucketCap_->Init(levelData);
}

void GameStageUiCanvas::HidePanels() {
    if (goldUiGroup_) goldUiGroup_->SetActive(false);
    ShowBanner(false);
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
    obj->transform().SetLocalPosition(
        {0.0f, worldPosY * 100.0f, GameStageManager::ConstDefine.fxPosZAddScore});
    obj->transform().SetLocalScale(engine::Vector3::One());
    return obj;
}

void GameStageUiCanvas::ShowFxAddScore(int torusTypeId, int score, float xScore, float worldPosY) {
    engine::GameObject* obj = SpawnFloatingScore(worldPosY);
    if (!obj) return;
    engine::Color color = engine::Color::White();
    if (stageManager_ && stageManager_->resourceManager)
        color = stageManager_->resourceManager->GetTorusColor(torusTypeId);
    auto* fx = obj->GetComponent<FxAddScore>();
    if (fx) fx->Init(color, score, xScore);
    lastScore_ = engine::Ref<FxAddScore>(fx);
}

void GameStageUiCanvas::ShowChainBonus(int bonus, float worldPosY) {
    FxAddScore* fx = lastScore_.Get();
    if (!fx) {
        // Its row's number is gone: the bonus rises alone.
        engine::GameObject* obj = SpawnFloatingScore(worldPosY);
        fx = obj ? obj->GetComponent<FxAddScore>() : nullptr;
        if (!fx) return;
        fx->Init(engine::Color::White(), 0, 1.0f);
        if (fx->scoreText_) fx->scoreText_->gameObject().SetActive(false);
    }
    fx->ShowBonus(bonus);
}

void GameStageUiCanvas::RemoveMultiLine(int lines) {
    if (lines < 2) {
        Effect(stageManager_, StageEffect::RowClear);
        return;
    }
    Effect(stageManager_, StageEffect::ChainStep, lines);
    if (removeMultiLine_) removeMultiLine_->text = lines == 2 ? "DOUBLE" : lines == 3 ? "TRIPLE" : "QUATER";
    StartRoutine(ShowFxRemoveMultiLine());
}

engine::Routine GameStageUiCanvas::ShowFxRemoveMultiLine() {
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

void GameStageUiCanvas::ShowContinuePanel() {
    if (!windows_) return;
    windows_->ContinueWindowShowHide(true);
    if (!stageManager_) return;
    const StageResultData* result = stageManager_->stageData();
    const int best = stageManager_->host_ ? stageManager_->host_->GetHighScoreByDifficulty() : 0;
    windows_->ContinueWindowInit(result ? result->ContinueCount : 0, stageManager_->ContinuePrice(), best,
                                 result ? result->Score : 0, result ? result->GetPlayTimeToString() : "0.00",
                                 result ? result->Level : 0);
}

void GameStageUiCanvas::ShowGameOverPanel() {
    if (!windows_) return;
    windows_->GameoverWindowShowHide(true);
    if (!stageManager_) return;
    const StageResultData* result = stageManager_->stageData();
    // The best is still the one before this game here: a game with points above it is a new best.
    const int best = stageManager_->host_ ? stageManager_->host_->GetHighScoreByDifficulty() : 0;
    const int score = result ? result->Score : 0;
    Effect(stageManager_, score > 0 && score > best ? StageEffect::NewBest : StageEffect::GameOver);
    windows_->GameoverWindowInit(result ? result->Score : 0, result ? result->GainGold : 0,
                                 result ? result->GetPlayTimeToString() : "0.00", result ? result->Level : 0);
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
    Effect(stageManager_, StageEffect::Refused);
}

void GameStageUiCanvas::GoldRingCollected(int /*bucketIndex*/) {
    Effect(stageManager_, StageEffect::GoldRing);
}

void GameStageUiCanvas::ColumnInDanger(int /*bucketIndex*/) {
    Effect(stageManager_, StageEffect::Danger);
}

void GameStageUiCanvas::ColumnOverflowed(int /*bucketIndex*/) {
    Effect(stageManager_, StageEffect::Overflow);
}

void GameStageUiCanvas::OnReadyButtonClick() {
    if (!stageManager_) return;
    if (stageManager_->State() == StageState::SS_GameOver) {
        stageManager_->DestroyObjects();
        stageManager_->DropStageData();
        stageManager_->ChangeState(StageState::SS_Init);
        return;
    }
    engine::Log::Error(fmt::format("GameStageUiCanvas.OnReadyButtonClick(), stageManager.State:{}",
                                   ToString(stageManager_->State())));
}

void GameStageUiCanvas::PlayNormalButtonSound() {
    if (stageManager_ && stageManager_->host_) stageManager_->host_->PlaySound(StageSound::NormalButtonClick);
}

std::vector<UiTranslator*> GameStageUiCanvas::GetAllUiTranslator() {
    return uiTranslators_;
}

void GameStageUiCanvas::SetContinueState(BaseState* state) {
    if (windows_) windows_->ContinueWindowSetState(state);
}

void GameStageUiCanvas::SetGameOverState(BaseState* state) {
    if (windows_) windows_->GameoverWindowSetState(state);
}
