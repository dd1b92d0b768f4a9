#include "shell/stagescreen/PausePanel.h"

#include "engine/core/GameObject.h"
#include "shell/art/MenuArt.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/stagescreen/ScoreListWindow.h"
#include "shell/windows/ClickSound.h"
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

void PausePanel::PlayNormalButtonSound() {
    PlayNormalClick();
}

PausePanel* BuildPausePanel(engine::GameObject& canvas, GameStageManager& stage, GameStageUiCanvas* uiCanvas,
                            ScoreListWindow* scoreList) {
    namespace Palette = ResultArt::Palette;
    const UiKit::Dialog d = UiKit::MakeDialog(canvas, "PausePanel", {560, 600}, "ui.pause.title", {0, 0},
                                              UiKit::ResultDialog(ResultArt::Palette::PanelHeader));
    auto* p = d.panel->AddComponent<PausePanel>();
    p->windowRoot_ = d.root;
    p->stageManager_ = &stage;
    p->uiCanvas_ = uiCanvas;
    p->scoreListWindow_ = scoreList;
    const UiKit::Key resume =
        UiKit::TextButton(d.panel, "ResumeButton", {440, 96}, {0, 120}, UiKit::ResultKey(Palette::Green),
                          "ui.pause.resume", ResultArt::Replay());
    UiKit::OnClick(resume, [p] { p->OnResumeButtonClick(); });
    resume.button->defaultFocus = 1;  // Space or Enter resumes
    const UiKit::Key option =
        UiKit::TextButton(d.panel, "OptionButton", {440, 86}, {0, 14}, UiKit::ResultKey(Palette::Blue),
                          "ui.pause.option", MenuArt::IconSprite(MenuArt::Icon::Gear));
    UiKit::OnClick(option, [p] { p->OnOptionButtonClick(); });
    const UiKit::Key list =
        UiKit::TextButton(d.panel, "ScoreListButton", {440, 86}, {0, -86}, UiKit::ResultKey(Palette::Teal),
                          "ui.scorelist.title", ResultArt::ListIcon());
    UiKit::OnClick(list, [p] { p->OnScoreListButtonClick(); });
    const UiKit::Key quit =
        UiKit::TextButton(d.panel, "QuitButton", {440, 86}, {0, -186}, UiKit::ResultKey(Palette::Red),
                          "ui.pause.quit", ResultArt::Home());
    UiKit::OnClick(quit, [p] { p->OnQuitButtonClick(); });
    d.root->SetActive(false);
    return p;
}
