/*
 * Runs the pause panel's keys and builds the panel itself. BuildPausePanel makes two nested
 * dialogs, the panel and the quit question over it, ties each key to a PausePanel method and
 * returns the panel hidden. Resume and the confirmed quit clear the question, hide the panel
 * through the canvas, and then tell the stage manager what was chosen. The option and score list
 * keys leave the panel open under what they show. The quit key goes through the question first,
 * when there is one.
 */
#include "shell/stagescreen/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "kestrel/ui/AndroidButtonHandler.h"
#include "shell/art/MenuArt.h"
#include "shell/art/ResultArt.h"
#include "shell/art/UiKit.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/stagescreen/ScoreListWindow.h"
#include "shell/windows/ClickSound.h"
#include "stage/GameStageManager.h"

// The question keeps its own active flag while the panel is hidden, so one left open would come
// back with the panel. quitAskRoot_ is null until the builder's last steps, hence the test.
void PausePanel::OnEnable() {
    if (quitAskRoot_) quitAskRoot_->SetActive(false);
}

void PausePanel::OnResumeButtonClick() {
    if (quitAskRoot_) quitAskRoot_->SetActive(false);
    if (uiCanvas_) uiCanvas_->ShowHidePausePanel(false);
    // The stage hears of it last, once the panel is already hidden. OnOptionWindowClosed is the
    // stage's one call for leaving the option state, whether or not the option window was opened.
    if (stageManager_) stageManager_->OnOptionWindowClosed();
}

void PausePanel::OnOptionButtonClick() {
    if (uiCanvas_) uiCanvas_->ShowOptionPanel();
}

// Init refills the list from the stage's log each time and then shows it, so the window is current
// at every opening.
void PausePanel::OnScoreListButtonClick() {
    if (scoreListWindow_) scoreListWindow_->Init();
}

// Quits at once, without asking. OnQuitAskYes ends here, and so does OnQuitKey when no question
// was built.
void PausePanel::OnQuitButtonClick() {
    if (quitAskRoot_) quitAskRoot_->SetActive(false);
    if (uiCanvas_) uiCanvas_->ShowHidePausePanel(false);
    if (stageManager_) stageManager_->OnQuitButtonClick();
}

void PausePanel::OnQuitKey() {
    if (!quitAskRoot_) {
        OnQuitButtonClick();
        return;
    }
    // Shown before the focus moves, so that the No key is already active when it receives it.
    quitAskRoot_->SetActive(true);
    // Back is the safe key to land on: Enter twice never ends a game by accident.
    if (quitAskNoButton_) engine::EventSystem::SetFocus(quitAskNoButton_);
}

void PausePanel::OnQuitAskYes() {
    OnQuitButtonClick();
}

// The stage is not told anything: the game is still paused and the panel still open. Only the
// focus has to go back, because the key that held it has just been hidden.
void PausePanel::OnQuitAskNo() {
    if (quitAskRoot_) quitAskRoot_->SetActive(false);
    if (quitButton_) engine::EventSystem::SetFocus(quitButton_);
}

bool PausePanel::QuitAskShown() const {
    return quitAskRoot_ && quitAskRoot_->activeSelf();
}

void PausePanel::PlayNormalButtonSound() {
    PlayNormalClick();
}

// The stage's address is kept, so the stage must outlive the panel. A null uiCanvas or scoreList
// is accepted: the handlers test each before use.
PausePanel* BuildPausePanel(engine::GameObject& canvas, GameStageManager& stage, GameStageUiCanvas* uiCanvas,
                            ScoreListWindow* scoreList) {
    namespace Palette = ResultArt::Palette;
    const UiKit::Dialog d = UiKit::MakeDialog(canvas, "PausePanel", {560, 600}, "ui.pause.title", {0, 0},
                                              UiKit::ResultDialog(ResultArt::Palette::PanelHeader));
    auto* p = d.panel->AddComponent<PausePanel>();
    // The dialog's root holds the backdrop as well as the panel, while this component sits on the
    // panel. Without this, WindowRoot() would give the panel alone.
    p->windowRoot_ = d.root;
    p->stageManager_ = &stage;
    p->uiCanvas_ = uiCanvas;
    p->scoreListWindow_ = scoreList;
    const UiKit::Key resume =
        UiKit::TextButton(d.panel, "ResumeButton", {440, 96}, {0, 120}, UiKit::ResultKey(Palette::Green),
                          "ui.pause.resume", ResultArt::Replay());
    // The key's action holds p as a bare pointer; the component lives on the same panel that
    // carries the key.
    UiKit::OnClick(resume, [p] { p->OnResumeButtonClick(); });
    resume.button->defaultFocus = 1;  // Space or Enter resumes
    const UiKit::Key option =
        UiKit::TextButton(d.panel, "OptionButton", {440, 86}, {0, 14}, UiKit::ResultKey(Palette::Blue),
                          "ui.pause.option", MenuArt::IconSprite(MenuArt::Icon::Gear));
    UiKit::OnClick(option, [p] { p->OnOptionButtonClick(); });
    // The lower three keys stand 100 apart (14, -86, -186) and are 86 high, which leaves 14
    // between them.
    const UiKit::Key list =
        UiKit::TextButton(d.panel, "ScoreListButton", {440, 86}, {0, -86}, UiKit::ResultKey(Palette::Teal),
                          "ui.scorelist.title", ResultArt::ListIcon());
    UiKit::OnClick(list, [p] { p->OnScoreListButtonClick(); });
    const UiKit::Key quit =
        UiKit::TextButton(d.panel, "QuitButton", {440, 86}, {0, -186}, UiKit::ResultKey(Palette::Red),
                          "ui.pause.quit", ResultArt::Home());
    // Tied to OnQuitKey, not OnQuitButtonClick, so that a click asks before it ends the game.
    UiKit::OnClick(quit, [p] { p->OnQuitKey(); });
    p->quitButton_ = quit.button;

    // "Quit this game?" over the panel, hidden with it.
    const UiKit::Dialog ask =
        UiKit::MakeDialog(*d.root, "QuitAskWindow", {520, 380}, "ui.pause.quitask.title", {0, 0},
                          UiKit::ResultDialog(Palette::PanelHeader));
    UiKit::LabelStyle body = UiKit::ResultText(UiKit::kBodySize);
    body.color = Palette::Ink;
    body.wrap = true;
    UiKit::Label(ask.panel, "Message", {460, 130}, {0, 34}, body, "ui.pause.quitask.message");
    const UiKit::Key yes = UiKit::TextButton(ask.panel, "YesButton", {220, 90}, {-120, -112},
                                             UiKit::ResultKey(Palette::Red), "quit.quit");
    UiKit::OnClick(yes, [p] { p->OnQuitAskYes(); });
    const UiKit::Key no = UiKit::TextButton(ask.panel, "NoButton", {220, 90}, {120, -112},
                                            UiKit::ResultKey(Palette::Blue), "ui.watch.back");
    UiKit::OnClick(no, [p] { p->OnQuitAskNo(); });
    no.button->defaultFocus = 1;
    p->quitAskNoButton_ = no.button;
    // Escape (the phone's back key) is No while the question is open, ahead of the screen's own.
    engine::Ref<engine::Button> noRef(no.button);
    // Pressing the No key gives Back the same path as a click on it. The action holds a Ref, not a
    // bare pointer, so a button that is gone reads as null and nothing is pressed.
    no.obj->AddComponent<Quillon::Kestrel::Util::AndroidButtonHandler>()->OnBackButton.Subscribe([noRef] {
        if (engine::Button* b = noRef.Get()) b->Press();
    });
    p->quitAskRoot_ = ask.root;
    ask.root->SetActive(false);
    d.root->SetActive(false);
    return p;
}
