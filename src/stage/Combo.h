#pragma once
// The score multiplier: it grows by a step with every removed row and decays during play.

class Combo {
  public:
    Combo() = default;
    Combo(float base, float max, float value) : base_(base), xScore_(value), xScoreMax_(max) {}

    // The multiplier in force: the base plus the combo value capped at its maximum (1 to 5).
    float xScore() const { return base_ + (xScore_ < xScoreMax_ ? xScore_ : xScoreMax_); }
    float Value() const { return xScore_; }
    void SetValue(float value) { xScore_ = value; }

    void AddXScore(float addValue) { xScore_ += addValue; }
    // Falls by 0.2 per second of play, never below zero.
    void UpdateXScore(float delayTick);

    static constexpr float addValue_ = 0.5f;

  private:
    float base_ = 1.0f;
    float xScore_ = 0.0f;
    float xScoreMax_ = 4.0f;
};
