#include "shell/windows/ContinueWindow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/stagescreen/StageNumberFormat.h"
#include "shell/windows/ClickSound.h"

void ContinueWindow::Init(int /*continueCount*/, int continuePrice, int bestScore, int score,
                          const std::string& /*elapseTime*/, int /*level*/) {
    if (cost_) cost_->text = FormatCommaNumber(continuePrice);
    if (bestScore_) bestScore_->text = FormatCommaNumber(bestScore);
    if (score_) score_->text = FormatCommaNumber(score);
    if (elapseTime_) elapseTime_->gameObject().SetActive(false);
    if (level_) level_->gameObject().SetActive(false);
}

void ContinueWindow::WindowShowHide(bool show) { Root().SetActive(show); }

bool ContinueWindow::IsActive() const { return Root().activeSelf(); }

void ContinueWindow::OnContinueButtonClick() {
    if (stageManager_) stageManager_->OnContinueButtonClick();
}

void ContinueWindow::OnCloseButtonClick() {
    if (stageManager_) stageManager_->OnContinuePanelCloseButtonClick();
}

void ContinueWindow::PlayNormalButtonSound() { PlayNormalClick(); }
