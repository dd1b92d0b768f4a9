#pragma once
// The floating score number over a removed row, with the multiplier beside it when it counts.

#include <string>

#include "engine/core/Math.h"
#include "shell/stagescreen/FxBase.h"

namespace engine {
class GameObject;
}

class FxAddScore : public FxBase {
public:
    engine::GameObject* scoreText_ = nullptr;
    engine::GameObject* xScoreText_ = nullptr;

    void Init(engine::Color txtColor, int score, float xScore);

    const std::string& ScoreText() const { return scoreString_; }
    engine::Color ScoreColor() const { return scoreColor_; }
    const std::string& XScoreText() const { return xScoreString_; }
    bool XScoreShown() const;

private:
    std::string scoreString_;
    engine::Color scoreColor_;
    std::string xScoreString_;
};
