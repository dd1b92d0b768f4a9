#pragma once
// The floating score number over a removed row, with the multiplier beside it when it counts and,
// for a row of a chain, the chain bonus under it as a number of its own ("Chain bonus +1,000"), so
// that what rises adds up to what the score gains.

#include "engine/core/Math.h"
#include "shell/stagescreen/FxBase.h"

namespace engine {
class Text;
}

class FxAddScore : public FxBase {
  public:
    engine::Text* scoreText_ = nullptr;
    engine::Text* xScoreText_ = nullptr;  // the multiplier
    engine::Text* bonusText_ = nullptr;   // the chain bonus, hidden until shown

    void Init(engine::Color txtColor, int score, float xScore);
    // The rim of a number in this colour: dark for a light colour, white for a dark one.
    static engine::Color RimFor(engine::Color txtColor);
    void ShowBonus(int bonus);
};
