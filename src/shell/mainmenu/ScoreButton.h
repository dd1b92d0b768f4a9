#pragma once
// One difficulty key of the main menu: its name, and below it the best score once there is one.
// Without a score the name stands alone in the middle.

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class ScoreButton : public engine::Component {
  public:
    static constexpr float kCaptionWithScoreY = 15.0f;

    engine::Text* caption_ = nullptr;
    engine::Text* scoreText_ = nullptr;

    void SetScore(int score);
};
