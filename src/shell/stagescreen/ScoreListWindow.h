#pragma once
// Lists the scores recorded during the game: one line per board start and continue offer, with
// the score and the seconds of play since the line before.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class GameStageManager;

class ScoreListWindow : public engine::Component {
  public:
    GameStageManager* stageManager_ = nullptr;
    engine::Text* scoreList_ = nullptr;
    // The object shown and hidden with the window (a dialog's backdrop); the window's own when null.
    engine::GameObject* windowRoot_ = nullptr;

    void Init();
    void OnCloseButtonClick();
    void WindowShowHide(bool show);
    bool IsActive() const;
    engine::GameObject& WindowRoot() const;
};

// The window as a dialog on `canvas` (hidden), with its close key.
ScoreListWindow* BuildScoreListWindow(engine::GameObject& canvas, GameStageManager* stage);
