#pragma once
// The stage screen's front canvas: the floating score numbers, the DOUBLE/TRIPLE/QUATER banner,
// the column gates, the gold display and the panels the stage's states open (continue, game over,
// item selection, pause, option). It changes the stage's state only through OnReadyButtonClick.

#include <string>
#include <vector>

#include "data/IUiTranslatorManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "shell/stagescreen/StageWindowLinks.h"
#include "stage/StageScreen.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class BucketCap;
class FxAddScore;
class GameStageManager;
class LevelData;
class StageHost;

class GameStageUiCanvas : public engine::Component, public IUiTranslatorManager, public IStageUiCanvas {
  public:
    // References set by the scene builder.
    GameStageManager* stageManager_ = nullptr;  // for the buttons' commands
    StageHost* host_ = nullptr;                 // the game's sounds
    engine::GameObject* goldUiGroup_ = nullptr;
    BucketCap* bucketCap_ = nullptr;
    engine::Text* removeMultiLine_ = nullptr;  // the chain banner
    engine::GameObject* levelUpBanner_ = nullptr;
    engine::Text* levelUpTitle_ = nullptr;
    engine::Text* levelUpLevel_ = nullptr;  // "Level 3"
    // How long the level-up banner stays, in the stage's own seconds.
    static constexpr float kLevelUpSeconds = 1.8f;
    engine::Template fxAddScorePref_;
    engine::GameObject* pausePanel_ = nullptr;
    StageWindowLinks* windows_ = nullptr;         // none: the canvas opens no windows
    engine::GameObject* windowCanvas_ = nullptr;  // the overlay canvas the windows stand on, if any
    std::vector<UiTranslator*> uiTranslators_;

    void Init(const LevelData& levelData) override;
    void ResetByLevel(const LevelData& levelData) override;
    void HidePanels() override;
    void ShowFxAddScore(const RowScore& row) override;
    // Under the row's floating score ("Chain bonus +1,000"); a number of its own when that score
    // is gone.
    void ShowChainBonus(int bonus, float worldPosY) override;
    void RemoveMultiLine(int lines) override;
    engine::Routine ShowFxRemoveMultiLine();
    // The level-up moment: its sound and, over the board, its banner for kLevelUpSeconds.
    void ShowLevelUp(int level);
    void ShowContinuePanel(const StageSummary& game) override;
    void ShowGameOverPanel(const StageSummary& game) override;
    void ShowItemSelectPanel() override;
    void ShowHidePausePanel(bool show) override;
    void ShowOptionPanel();
    void ShowGoldGroup() override;
    // The refusal's own short, low sound: the move was not made.
    void MoveRefused(int bucketIndex) override;
    void GoldRingCollected(int bucketIndex) override;
    void ColumnInDanger(int bucketIndex) override;
    void ColumnOverflowed(int bucketIndex) override;
    void OnReadyButtonClick();
    void PlayNormalButtonSound();
    std::vector<UiTranslator*> GetAllUiTranslator() override;

    // Back-references the windows keep to the states that opened them.
    void SetContinueState(BaseState* state) override;
    void SetGameOverState(BaseState* state) override;

  private:
    engine::GameObject* SpawnFloatingScore(float worldPosY);
    engine::Ref<FxAddScore> lastScore_;  // the floating score shown last
    void ShowBanner(bool show);
    engine::Routine LevelUpBanner();
    engine::RoutineHandle levelUpRoutine_;
    // The gates fitted to a level, without the level-up sound of ResetByLevel.
    void FitToLevel(const LevelData& levelData);
};
