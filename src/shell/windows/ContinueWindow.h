#pragma once
// The offer after an overflow: go on with a fresh board for gold, or end the game. It shows the
// price, the best score of the difficulty and the score so far; its keys are the stage's own
// continue and close operations.

#include <string>

#include "engine/core/Component.h"
#include "stage/GameStageManager.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ContinueWindow : public engine::Component {
  public:
    // References set by the builder.
    engine::Text* title_ = nullptr;
    engine::Text* cost_ = nullptr;
    engine::Text* bestScore_ = nullptr;
    engine::Text* score_ = nullptr;
    engine::Text* elapseTime_ = nullptr;
    engine::Text* level_ = nullptr;
    GameStageManager::StateContinue* ssContinue = nullptr;
    GameStageManager* stageManager_ = nullptr;
    // The object shown and hidden with the window (its backdrop); the window's own when null.
    engine::GameObject* windowRoot_ = nullptr;

    void Init(int continueCount, int continuePrice, int bestScore, int score, const std::string& elapseTime,
              int level);
    void WindowShowHide(bool show);
    bool IsActive() const;
    // The window's keys.
    void OnContinueButtonClick();
    void OnCloseButtonClick();
    void PlayNormalButtonSound();

  private:
    engine::GameObject& Root() const { return windowRoot_ ? *windowRoot_ : gameObject(); }
};

// The window on `canvas` (hidden), its keys bound to the stage.
ContinueWindow* BuildContinueWindow(engine::GameObject& canvas, GameStageManager* stage);
