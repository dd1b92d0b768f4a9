#pragma once
// The window that ends a game: it counts the final score and the gold won up from zero, marks a
// new best score with the record animation (a best of the difficulty, or a best of all
// difficulties), may ask for a store rating after a record, and shares a picture of the result
// card. Its exits are the stage's own New and Main menu operations.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "stage/GameStageManager.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine
class Player;
class QuestManager;
class ScoreListWindow;

class GameOverWindow : public engine::Component {
  public:
    enum class PressedButton : int { None = 0, New = 1, MainMenu = 2 };

    // The record animation's states, in the order the window expects them.
    static constexpr const char* kRecordState = "BestOfDifficulty";
    static constexpr const char* kTopRecordState = "BestOfAll";
    // Seconds between two steps of a count-up.
    static constexpr float kCountStep_sec = 0.05f;

    // References set by the builder.
    GameStageManager* stageManager_ = nullptr;
    engine::GameObject* shareCard_ = nullptr;  // the result card, set by the scene builder
    engine::Animator* scoreAnim_ = nullptr;
    engine::Text* currentScore_ = nullptr;
    engine::Text* scoreFx_ = nullptr;
    engine::Text* bestScore_ = nullptr;
    engine::Text* gainGold_ = nullptr;
    engine::Text* elapseTime_ = nullptr;
    engine::Text* level_ = nullptr;
    // The rating prompt; shown through its own WindowShowHide.
    std::function<void(bool show)> ratingWindow_;
    // The object shown and hidden with the window (its backdrop); the window's own when null.
    engine::GameObject* windowRoot_ = nullptr;
    // What the record animation shows (its burst and ribbon): hidden again by Init.
    std::vector<engine::GameObject*> recordMarks_;
    BaseState* ssGameOver = nullptr;
    // Opened by the window's list key.
    ScoreListWindow* scoreListWindow_ = nullptr;

    // The records the window reads; the application's roots when left null.
    Player* player_ = nullptr;
    QuestManager* questManager_ = nullptr;

    void Init(int score, int gainGold, const std::string& elapseTime, int level);
    void WindowShowHide(bool show);
    bool IsActive() const;
    void OnShareButtonClick();
    // The exits, for the window's keys.
    void OnNewButtonClick();
    void OnMainMenuButtonClick();
    void OnScoreListButtonClick();
    // Watches the game just ended (its replay) on the stage screen.
    void OnWatchButtonClick();
    void PlayNormalButtonSound();

    const std::vector<std::string>& animStateNameList() const { return animStateNameList_; }
    // True while the count-up runs.
    bool Counting() const { return countup_.IsRunning(); }

  private:
    engine::Routine ScoreCountup(int score, int gold);
    Player* GetPlayer() const;
    QuestManager* GetQuestManager() const;
    engine::GameObject& Root() const;

    std::vector<std::string> animStateNameList_;
    engine::RoutineHandle countup_;
};

// The window on `canvas` (hidden), its keys bound to the stage and `ratingWindow` as its prompt.
GameOverWindow* BuildGameOverWindow(engine::GameObject& canvas, GameStageManager* stage,
                                    std::function<void(bool show)> ratingWindow = {});
