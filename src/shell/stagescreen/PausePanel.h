#pragma once
// The pause panel over a stopped game: resume, the option window, or quit to the main menu.

#include "engine/core/Component.h"

class GameStageManager;
class GameStageUiCanvas;

class PausePanel : public engine::Component {
public:
    // References set by the scene builder.
    GameStageManager* stageManager_ = nullptr;
    GameStageUiCanvas* uiCanvas_ = nullptr;

    // Hides the panel and lets the game go on where it stopped.
    void OnResumeButtonClick();
    void OnOptionButtonClick();
    void OnQuitButtonClick();
    void PlayNormalButtonSound();
};
