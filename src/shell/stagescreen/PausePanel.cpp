#include "shell/stagescreen/PausePanel.h"

#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/windows/ClickSound.h"
#include "stage/GameStageManager.h"

void PausePanel::OnResumeButtonClick() {
    if (uiCanvas_) uiCanvas_->ShowHidePausePanel(false);
    if (stageManager_) stageManager_->OnOptionWindowClosed();
}

void PausePanel::OnOptionButtonClick() {
    if (uiCanvas_) uiCanvas_->ShowOptionPanel();
}

void PausePanel::OnQuitButtonClick() {
    if (uiCanvas_) uiCanvas_->ShowHidePausePanel(false);
    if (stageManager_) stageManager_->OnQuitButtonClick();
}

void PausePanel::PlayNormalButtonSound() { PlayNormalClick(); }
