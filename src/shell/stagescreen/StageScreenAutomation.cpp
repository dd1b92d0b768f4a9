/*
 * Registers the stage screen's button and key handlers with the engine's Automation, each under a
 * type name and a method name. It calls none of them and touches no component; it only hands over
 * member pointers. The names are plain strings that the compiler does not compare with the
 * pointers, so a renamed method needs its string changed by hand, along with whatever refers to
 * it.
 */
#include "shell/stagescreen/StageScreenAutomation.h"

#include "engine/app/Automation.h"
#include "shell/replay/WatchBar.h"
#include "shell/stagescreen/GameStageUiCanvas.h"
#include "shell/stagescreen/PausePanel.h"
#include "shell/stagescreen/ScoreListWindow.h"
#include "shell/windows/ContinueWindow.h"
#include "shell/windows/GameOverWindow.h"
#include "stage/GameStageManager.h"
#include "stage/StageKeyboard.h"

// Each method named here must be public and have a single overload, or taking its address without
// a cast would not compile.
void RegisterStageScreenAutomation() {
    using engine::Automation;
    Automation::Register<GameStageManager>("GameStageManager", "OnContinueButtonClick",
                                           &GameStageManager::OnContinueButtonClick);
    // The same call the back key makes while the continue offer is up.
    Automation::Register<GameStageManager>("GameStageManager", "OnContinuePanelCloseButtonClick",
                                           &GameStageManager::OnContinuePanelCloseButtonClick);
    Automation::Register<GameStageManager>("GameStageManager", "OnNewButtonClick",
                                           &GameStageManager::OnNewButtonClick);
    Automation::Register<GameStageManager>("GameStageManager", "OnMainMenuButtonClick",
                                           &GameStageManager::OnMainMenuButtonClick);
    // The back key makes this call during play.
    Automation::Register<GameStageManager>("GameStageManager", "OnOptionButtonClick",
                                           &GameStageManager::OnOptionButtonClick);
    // Only the stage's half of resuming. PausePanel's OnResumeButtonClick hides the panel first
    // and then calls this, so that is the entry to use when the panel is up.
    Automation::Register<GameStageManager>("GameStageManager", "OnOptionWindowClosed",
                                           &GameStageManager::OnOptionWindowClosed);
    // Reaches the stage directly, while PausePanel's OnQuitButtonClick also hides the question and
    // the panel before the same call.
    Automation::Register<GameStageManager>("GameStageManager", "OnQuitButtonClick",
                                           &GameStageManager::OnQuitButtonClick);
    Automation::Register<GameStageManager>("GameStageManager", "OnReadyButtonClick",
                                           &GameStageManager::OnReadyButtonClick);

    // The method name is registered for the stage manager as well; the type name is what tells the
    // two apart.
    Automation::Register<GameStageUiCanvas>("GameStageUiCanvas", "OnReadyButtonClick",
                                            &GameStageUiCanvas::OnReadyButtonClick);
    // What the pause panel's option key calls on the canvas.
    Automation::Register<GameStageUiCanvas>("GameStageUiCanvas", "ShowOptionPanel",
                                            &GameStageUiCanvas::ShowOptionPanel);

    // Shares its method name with the stage manager's entry above, but is called on the window.
    Automation::Register<ContinueWindow>("ContinueWindow", "OnContinueButtonClick",
                                         &ContinueWindow::OnContinueButtonClick);
    Automation::Register<ContinueWindow>("ContinueWindow", "OnCloseButtonClick",
                                         &ContinueWindow::OnCloseButtonClick);

    Automation::Register<GameOverWindow>("GameOverWindow", "OnShareButtonClick",
                                         &GameOverWindow::OnShareButtonClick);
    // This name and OnMainMenuButtonClick are registered for the stage manager too, so the type
    // name matters here as well.
    Automation::Register<GameOverWindow>("GameOverWindow", "OnNewButtonClick",
                                         &GameOverWindow::OnNewButtonClick);
    Automation::Register<GameOverWindow>("GameOverWindow", "OnMainMenuButtonClick",
                                         &GameOverWindow::OnMainMenuButtonClick);
    Automation::Register<GameOverWindow>("GameOverWindow", "OnScoreListButtonClick",
                                         &GameOverWindow::OnScoreListButtonClick);
    Automation::Register<GameOverWindow>("GameOverWindow", "OnWatchButtonClick",
                                         &GameOverWindow::OnWatchButtonClick);
    Automation::Register<WatchBar>("WatchBar", "TogglePause", &WatchBar::TogglePause);
    Automation::Register<WatchBar>("WatchBar", "NextSpeed", &WatchBar::NextSpeed);
    Automation::Register<WatchBar>("WatchBar", "Leave", &WatchBar::Leave);
    Automation::Register<WatchBar>("WatchBar", "ShareGif", &WatchBar::ShareGif);

    // Init serves as the opening call: it fills the list and shows the window.
    Automation::Register<ScoreListWindow>("ScoreListWindow", "Init", &ScoreListWindow::Init);
    Automation::Register<ScoreListWindow>("ScoreListWindow", "OnCloseButtonClick",
                                          &ScoreListWindow::OnCloseButtonClick);

    Automation::Register<PausePanel>("PausePanel", "OnResumeButtonClick", &PausePanel::OnResumeButtonClick);
    Automation::Register<PausePanel>("PausePanel", "OnOptionButtonClick", &PausePanel::OnOptionButtonClick);
    Automation::Register<PausePanel>("PausePanel", "OnScoreListButtonClick",
                                     &PausePanel::OnScoreListButtonClick);
    // Ends the game without the question. OnQuitKey below is what the panel's quit key runs, and
    // it asks first.
    Automation::Register<PausePanel>("PausePanel", "OnQuitButtonClick", &PausePanel::OnQuitButtonClick);
    Automation::Register<PausePanel>("PausePanel", "OnQuitKey", &PausePanel::OnQuitKey);
    // Does not check that the question is showing: it quits either way.
    Automation::Register<PausePanel>("PausePanel", "OnQuitAskYes", &PausePanel::OnQuitAskYes);
    Automation::Register<PausePanel>("PausePanel", "OnQuitAskNo", &PausePanel::OnQuitAskNo);

    // The handlers are registered, not the key polling, so a move needs no real key press. CanMove
    // still applies: outside play and the line check the four arrow handlers do nothing.
    Automation::Register<StageKeyboard>("StageKeyboard", "OnLeftKey", &StageKeyboard::OnLeftKey);
    Automation::Register<StageKeyboard>("StageKeyboard", "OnRightKey", &StageKeyboard::OnRightKey);
    Automation::Register<StageKeyboard>("StageKeyboard", "OnDownKey", &StageKeyboard::OnDownKey);
    Automation::Register<StageKeyboard>("StageKeyboard", "OnUpKey", &StageKeyboard::OnUpKey);
    // What this does depends on the moment: it closes the topmost open dialog, or else acts on the
    // stage's state.
    Automation::Register<StageKeyboard>("StageKeyboard", "OnBackKey", &StageKeyboard::OnBackKey);
}
