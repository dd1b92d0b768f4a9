#pragma once
// The stage screen's front canvas: the floating score numbers, the DOUBLE/TRIPLE/QUATER banner,
// the column gates, the gold display and the panels the stage's states open (continue, game over,
// item selection, pause, option). It changes the stage's state only through OnReadyButtonClick.

#include <string>
#include <vector>

#include "data/IUiTranslatorManager.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "shell/stagescreen/StageWindowLinks.h"

namespace engine {
class GameObject;
class Text;
}
class BucketCap;
class GameStageManager;
class LevelData;

class GameStageUiCanvas : public engine::Component, public IUiTranslatorManager {
public:
    // References set by the scene builder.
    GameStageManager* stageManager_ = nullptr;
    engine::GameObject* goldUiGroup_ = nullptr;
    BucketCap* bucketCap_ = nullptr;
    engine::Text* removeMultiLine_ = nullptr;  // the chain banner
    engine::Template fxAddScorePref_;
    engine::GameObject* pausePanel_ = nullptr;
    StageWindowLinks windows_;
    std::vector<UiTranslator*> uiTranslators_;

    void Init(const LevelData& levelData);
    void ResetByLevel(const LevelData& levelData);
    void HidePanels();
    void ShowFxAddScore(int torusTypeId, int score, float xScore, float worldPosY);
    void RemoveMultiLine(int lines);
    engine::Routine ShowFxRemoveMultiLine();
    void ShowContinuePanel();
    void ShowGameOverPanel();
    void ShowItemSelectPanel();
    void ShowHidePausePanel(bool show);
    void ShowOptionPanel();
    void ShowGoldGroup();
    void OnReadyButtonClick();
    void PlayNormalButtonSound();
    std::vector<UiTranslator*> GetAllUiTranslator() override;

    // Back-references the windows keep to the states that opened them.
    void SetContinueState(GameStageManager::StateContinue* state);
    void SetGameOverState(GameStageManager::StateGameOver* state);

private:
    void ShowBanner(bool show);
};
