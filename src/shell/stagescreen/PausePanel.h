#pragma once
// The pause panel over a stopped game: resume, the option window, the score log, or quit to the
// main menu.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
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
    void OnQuitButtonClick();
    void PlayNormalButtonSound();
    engine::GameObject* WindowRoot() { return windowRoot_ ? windowRoot_ : &gameObject(); }
};

// The panel as a dialog on `canvas` (hidden).
PausePanel* BuildPausePanel(engine::GameObject& canvas, GameStageManager& stage, GameStageUiCanvas* uiCanvas,
                            ScoreListWindow* scoreList);
