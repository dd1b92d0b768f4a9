#include "shell/stagescreen/FxAddScore.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void FxAddScore::Init(engine::Color txtColor, int score, float xScore) {
    if (scoreText_) {
        scoreText_->color = txtColor;
        scoreText_->text = fmt::format("{}", score);
    }
    if (!xScoreText_) return;
    if (xScore < 1.1f) {
        xScoreText_->gameObject().SetActive(false);
        return;
    }
    xScoreText_->gameObject().SetActive(true);
    xScoreText_->text = fmt::format("X{:.1f}", xScore);
    // Far enough right to stay clear of the number.
    const float x = score < 100 ? 50.0f : score < 1000 ? 60.0f : score < 10000 ? 70.0f : 80.0f;
    engine::Vector3 p = xScoreText_->transform().LocalPosition();
    p.x = x;
    xScoreText_->transform().SetLocalPosition(p);
}
