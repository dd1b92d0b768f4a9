#include "shell/stagescreen/FxAddScore.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"

void FxAddScore::Init(engine::Color txtColor, int score, float xScore) {
    scoreColor_ = txtColor;
    scoreString_ = fmt::format("{}", score);
    if (xScore < 1.1f) {
        if (xScoreText_) xScoreText_->SetActive(false);
        return;
    }
    xScoreString_ = fmt::format("X{:.1f}", xScore);
    if (!xScoreText_) return;
    xScoreText_->SetActive(true);
    // Far enough right to stay clear of the number.
    const float x = score < 100 ? 50.0f : score < 1000 ? 60.0f : score < 10000 ? 70.0f : 80.0f;
    engine::Vector3 p = xScoreText_->transform().LocalPosition();
    p.x = x;
    xScoreText_->transform().SetLocalPosition(p);
}

bool FxAddScore::XScoreShown() const { return xScoreText_ && xScoreText_->activeSelf(); }
