#include "shell/stagescreen/FxAddScore.h"

#include <fmt/format.h>

#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/art/RingPalette.h"
#include "shell/stagescreen/StageNumberFormat.h"

engine::Color FxAddScore::RimFor(engine::Color txtColor) {
    // The number stands over rings of its own colour: a light colour takes a dark rim, a dark one
    // a white rim, so the figure's edge always stands apart from the ring behind it.
    const bool light = RingPalette::ToLab(txtColor).L > 60.0f;
    return light ? engine::Color{0.05f, 0.06f, 0.16f, 0.95f} : engine::Color{1.0f, 1.0f, 1.0f, 0.95f};
}

void FxAddScore::Init(engine::Color txtColor, int score, float xScore) {
    if (scoreText_) {
        scoreText_->color = txtColor;
        scoreText_->outlineColor = RimFor(txtColor);
        scoreText_->text = fmt::format("{}", score);
    }
    if (bonusText_) bonusText_->gameObject().SetActive(false);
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

void FxAddScore::ShowBonus(int bonus) {
    if (!bonusText_) return;
    std::string text = UiTranslator::GetString("ui.chain.bonus", 0);
    // Only the first "{0}" gives way to the number. A translation without that mark is dropped
    // whole for a plus sign and the number.
    const std::size_t at = text.find("{0}");
    const std::string number = FormatCommaNumber(bonus);
    if (at != std::string::npos)
        text.replace(at, 3, number);
    else
        text = "+" + number;
    bonusText_->text = text;
    bonusText_->gameObject().SetActive(true);
}
