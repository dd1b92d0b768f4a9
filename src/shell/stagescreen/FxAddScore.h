#pragma once
// The floating score number over a removed row, with the multiplier beside it when it counts.

#include "engine/core/Math.h"
#include "shell/stagescreen/FxBase.h"

namespace engine {
class Text;
}

class FxAddScore : public FxBase {
  public:
    engine::Text* scoreText_ = nullptr;
    engine::Text* xScoreText_ = nullptr;  // the multiplier

    void Init(engine::Color txtColor, int score, float xScore);
};
