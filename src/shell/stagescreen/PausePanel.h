#pragma once
// The pause panel over a stopped game: resume, the option window, the score log, or quit to the
// main menu.

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class GameStageManager;
class GameStageUiCanvas;
class ScoreListWindow;

class PausePanel : public engine::Component {
  public:
    // References set by the scene builder.
    GameStageManager* stageManager_ = nullptr;
    GameStageUiCanvas* uiCanvas_ = nullptr;
    ScoreListWindow* scoreListWindow_ = nullptr;
    // The object shown and hidden with the panel (its backdrop); the panel's own when null.
    engine::GameObject* windowRoot_ = nullptr;

    // Hides the panel and lets the game go on where it stopped.
    void OnResumeButtonClick();
    void OnOptionButtonClick();
    void OnScoreListButtonClick();
    // The confirmed quit: ends the game and goes back to the main menu.
    void OnQuitButtonClick();
    // The Quit game key: asks first in a small window over the panel.
    void OnQuitKey();
    // The question's keys: Yes quits; No (or Escape) closes it, the focus back on Quit game.
    void OnQuitAskYes();
    void OnQuitAskNo();
    bool QuitAskShown() const;
    void PlayNormalButtonSound();
    // The question and the keys it returns to, set by the builder.
    engine::GameObject* quitAskRoot_ = nullptr;
    engine::Button* quitButton_ = nullptr;
    engine::Button* quitAskNoButton_ = nullptr;
    engine::GameObject* WindowRoot() { return windowRoot_ ? windowRoot_ : &gameObject(); }

  protected:
    // The panel always opens without the question.
    void OnEnable() override;
};

// The panel as a dialog on `canvas` (hidden).
PausePanel* BuildPausePanel(engine::GameObject& canvas, GameStageManager& stage, GameStageUiCanvas* uiCanvas,
                            ScoreListWindow* scoreList);
