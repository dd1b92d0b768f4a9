#pragma once
// A small window of the stage that lists the scores logged during the game: one line per board
// start and continue offer, with the seconds since the previous one.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class GameStageManager;

class ScoreListWindow : public engine::Component {
public:
    // References set by the scene builder.
    GameStageManager* stageManager_ = nullptr;
    engine::Text* scoreList_ = nullptr;
    // The object shown and hidden with the window (its backdrop); the window's own when null.
    engine::GameObject* windowRoot_ = nullptr;

    void Init();
    void OnCloseButtonClick();
    void WindowShowHide(bool show);
    bool IsActive() const;

private:
    engine::GameObject& Root() const { return windowRoot_ ? *windowRoot_ : gameObject(); }
};
