/*
 * Decides every two seconds of waiting whether a meteor crosses the background. Start seeds a
 * private number stream and launches the endless routine, which hands the game clock to CheckShow.
 */
#include "shell/stagescreen/FxBackground.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void FxBackground::Start() {
    state_ = engine::Random::CurrentSeed() ^ 0x6D657465u;
    StartRoutine(MeteorRoutine());
}

engine::Routine FxBackground::MeteorRoutine() {
    for (;;) {
        co_await engine::WaitSeconds{2.0f};
        CheckShow(static_cast<float>(engine::Time::GameTime()));
    }
}

bool FxBackground::CheckShow(float now) {
    const float delay = now - prevShowTime_;
    bool show = false;
    if (delay > showMeteorMaxSec_) {
        show = true;
    } else if (delay > showMeteorMinSec_) {
        // The chance grows with the wait: with the default limits, a delay of 45 passes when the
        // draw is below 0.75, so three times in four.
        show = NextUnit() * showMeteorMaxSec_ < delay;
    }
    if (!show) return false;
    prevShowTime_ = now;
    // A height of -2.0, -1.9, ..., 5.9.
    const int k = -20 + static_cast<int>(NextUnit() * 80.0f) % 80;
    if (meteorBase_) {
        engine::Vector3 p = meteorBase_->transform().LocalPosition();
        p.y = static_cast<float>(k) / 10.0f;
        meteorBase_->transform().SetLocalPosition(p);
    }
    if (meteor_) meteor_->SetTrigger("Show");
    return true;
}

float FxBackground::NextUnit() {
    // splitmix64: small, and the same numbers on every platform.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The 24 bits kept fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);  // [0, 1)
}
