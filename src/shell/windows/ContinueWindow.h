#pragma once
// The offer after an overflow: go on with a fresh board for gold, or end the game. It shows the
// price, the player's gold, the best score of the difficulty and the score so far; its keys are the
// stage's own continue and close operations. When the gold cannot pay the price it says how much is
// missing and, instead of a Continue that would end the game, offers the rewarded video for gold
// when one can be watched.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "stage/GameStageManager.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class StageHost;

class ContinueWindow : public engine::Component {
  public:
    // References set by the builder.
    engine::Text* title_ = nullptr;
    engine::Text* cost_ = nullptr;
    engine::Text* bestScore_ = nullptr;
    engine::Text* score_ = nullptr;
    engine::Text* elapseTime_ = nullptr;
    engine::Text* level_ = nullptr;
    engine::Text* message_ = nullptr;
    engine::Text* balance_ = nullptr;   // "You have 150 gold"
    engine::Text* shortage_ = nullptr;  // "Not enough gold: 50 more needed"
    engine::GameObject* continueKey_ = nullptr;
    engine::GameObject* videoKey_ = nullptr;
    // Whether a rewarded video for gold can be watched now; none means never.
    std::function<bool()> videoReady_;
    // Starts the rewarded video (its reward adds gold; the window then shows the new balance).
    std::function<void()> watchVideo_;
    BaseState* ssContinue = nullptr;
    GameStageManager* stageManager_ = nullptr;
    StageHost* host_ = nullptr;  // the player's balance, set by the scene builder
    // The object shown and hidden with the window (its backdrop); the window's own when null.
    engine::GameObject* windowRoot_ = nullptr;

    void Init(int continueCount, int continuePrice, int bestScore, int score, const std::string& elapseTime,
              int level);
    // Shows the balance and, when it cannot pay `price`, the shortage and the video key in place of
    // Continue. A negative balance means the game keeps none: the window offers Continue as before.
    void ShowBalance(int balance, int price);
    void WindowShowHide(bool show);
    bool IsActive() const;
    // The window's keys.
    void OnContinueButtonClick();
    void OnCloseButtonClick();
    void PlayNormalButtonSound();

  protected:
    void Update() override;

  private:
    int price_ = 0;
    int shownBalance_ = -2;
    bool shownVideo_ = false;
    engine::GameObject& Root() const { return windowRoot_ ? *windowRoot_ : gameObject(); }
};

// The window on `canvas` (hidden), its keys bound to the stage.
ContinueWindow* BuildContinueWindow(engine::GameObject& canvas, GameStageManager* stage);
