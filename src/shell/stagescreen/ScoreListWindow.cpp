#include "shell/stagescreen/ScoreListWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "stage/GameStageManager.h"

void ScoreListWindow::Init() {
    const StageResultData* result = stageManager_ ? stageManager_->stageData() : nullptr;
    if (scoreList_) scoreList_->text = result ? result->GetScoreList() : std::string();
    WindowShowHide(true);
}

void ScoreListWindow::OnCloseButtonClick() { WindowShowHide(false); }

void ScoreListWindow::WindowShowHide(bool show) { Root().SetActive(show); }

bool ScoreListWindow::IsActive() const { return Root().activeSelf(); }
