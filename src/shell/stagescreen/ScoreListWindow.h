#pragma once
// Lists the moments the game logged, one row per board start and continue offer, under the
// headings #, Time, Score and Lines: the play time as a clock, the score and the game's lines so
// far, numbers grouped by threes. The newest rows show when there are more than fit.

#include <array>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class GameStageManager;

class ScoreListWindow : public engine::Component {
  public:
    // The rows that fit under the headings.
    static constexpr int kRowsShown = 8;

    GameStageManager* stageManager_ = nullptr;
    // One label per column, a line per row: the number, the time, the score and the lines.
    std::array<engine::Text*, 4> columns_{};
    std::array<engine::Text*, 4> headings_{};
    // The object shown and hidden with the window (a dialog's backdrop); the window's own when null.
    engine::GameObject* windowRoot_ = nullptr;

    void Init();
    void OnCloseButtonClick();
    // Watches the game whose log this is (once it is over).
    void OnWatchButtonClick();
    engine::GameObject* watchKey_ = nullptr;
    engine::GameObject* closeKey_ = nullptr;
    void WindowShowHide(bool show);
    bool IsActive() const;
    engine::GameObject& WindowRoot() const;
};

// The window as a dialog on `canvas` (hidden), with its close key.
ScoreListWindow* BuildScoreListWindow(engine::GameObject& canvas, GameStageManager* stage);
