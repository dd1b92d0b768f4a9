#include "shell/stagescreen/FxBackground.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void FxBackground::Awake() { rng_.seed(static_cast<std::minstd_rand::result_type>(engine::Random::CurrentSeed() | 1u)); }

void FxBackground::Start() { StartRoutine(ShowMeteor()); }

engine::Routine FxBackground::ShowMeteor() {
    for (;;) {
        co_await engine::WaitSeconds{kCheck_sec};
        CheckAndShow(static_cast<float>(engine::Time::GameTime()));
    }
}

bool FxBackground::CheckAndShow(float now_sec) {
    const float delay = now_sec - prevShowTime_;
    bool show = false;
    if (delay > showMeteorMaxSec_) {
        show = true;
    } else if (delay > showMeteorMinSec_) {
        show = std::uniform_real_distribution<float>(0.0f, showMeteorMaxSec_)(rng_) < delay;
    }
    if (!show) return false;
    prevShowTime_ = now_sec;
    const int k = std::uniform_int_distribution<int>(-20, 59)(rng_);
    if (meteorBase_) {
        engine::Vector3 p = meteorBase_->transform().LocalPosition();
        p.y = static_cast<float>(k) / 10.0f;
        meteorBase_->transform().SetLocalPosition(p);
    }
    if (meteor_) meteor_->SetTrigger("Show");
    ++meteorsShown_;
    return true;
}
