#pragma once
// Lists the scores recorded during the game: one line per board start and continue offer, with
// the score and the seconds of play since the line before.

#include "engine/core/Component.h"

namespace engine {
class Text;
}
class GameStageManager;

class ScoreListWindow : public engine::Component {
public:
    GameStageManager* stageManager_ = nullptr;
    engine::Text* scoreList_ = nullptr;

    void Init();
    void OnCloseButtonClick();
};
