#include "shell/stagescreen/PausePanel.h"

#include "engine/core/GameObject.h"
#include "shell/art/ResultArt.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/stagescreen/ScoreListWindow.h"
#include "shell/windows/ClickSound.h"
#include "shell/windows/ResultKit.h"
#include "stage/GameStageManager.h"

void PausePanel::OnResumeButtonClick() {
    if (uiCanvas_) uiCanvas_->ShowHidePausePanel(false);
    if (stageManager_) stageManager_->OnOptionWindowClosed();
}

void PausePanel::OnOptionButtonClick() {
    if (uiCanvas_) uiCanvas_->ShowOptionPanel();
}

void PausePanel::OnScoreListButtonClick() {
    if (scoreListWindow_) scoreListWindow_->Init();
}

void PausePanel::OnQuitButtonClick() {
    if (uiCanvas_) uiCanvas_->ShowHidePausePanel(false);
    if (stageManager_) stageManager_->OnQuitButtonClick();
}

void PausePanel::PlayNormalButtonSound() { PlayNormalClick(); }

PausePanel* BuildPausePanel(engine::GameObject& canvas, GameStageManager& stage, GameStageUiCanvas* uiCanvas,
                            ScoreListWindow* scoreList) {
    namespace Palette = ResultArt::Palette;
    const ResultKit::Dialog d = ResultKit::MakeDialog(canvas, "PausePanel", {560, 600}, "ui.pause.title");
    auto* p = d.panel->AddComponent<PausePanel>();
    p->windowRoot_ = d.root;
    p->stageManager_ = &stage;
    p->uiCanvas_ = uiCanvas;
    p->scoreListWindow_ = scoreList;
    const ResultKit::Key resume = ResultKit::TextButton(d.panel, "ResumeButton", {440, 96}, {0, 120}, Palette::Green,
                                                        "ui.pause.resume", ResultArt::Replay());
    ResultKit::OnClick(resume, [p] { p->OnResumeButtonClick(); });
    const ResultKit::Key option =
        ResultKit::TextButton(d.panel, "OptionButton", {440, 86}, {0, 14}, Palette::Blue, "ui.pause.option");
    ResultKit::OnClick(option, [p] { p->OnOptionButtonClick(); });
    const ResultKit::Key list = ResultKit::TextButton(d.panel, "ScoreListButton", {440, 86}, {0, -86}, Palette::Teal,
                                                      "ui.scorelist.title", ResultArt::ListIcon());
    ResultKit::OnClick(list, [p] { p->OnScoreListButtonClick(); });
    const ResultKit::Key quit = ResultKit::TextButton(d.panel, "QuitButton", {440, 86}, {0, -186}, Palette::Red,
                                                      "ui.pause.quit", ResultArt::Home());
    ResultKit::OnClick(quit, [p] { p->OnQuitButtonClick(); });
    d.root->SetActive(false);
    return p;
}
