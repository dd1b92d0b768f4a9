/*
 * Alternates a timed pause with one run of an animator state: Start begins the first pause, and
 * each OnAnimationEnd message begins another. If nothing sends that message, the state is played
 * only once.
 */
#include "kestrel/ui/RepeatAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace Quillon::Kestrel::Util {

void RepeatAnimation::Awake() {
    RegisterMessage("OnAnimationEnd", [this](const std::string&) { OnAnimationEnd(); });
}

void RepeatAnimation::Start() {
    cmpAnimator = GetComponent<engine::Animator>();
    StartRoutine(DelayRoutine());
}

engine::Routine RepeatAnimation::DelayRoutine() {
    const float delay = engine::Random::Range(delayTimeMin, delayTimeMax);
    co_await engine::WaitSeconds{delay};
    if (cmpAnimator) cmpAnimator->Play(animationName, -1, 0.0f);
}

void RepeatAnimation::OnAnimationEnd() {
    StartRoutine(DelayRoutine());
}

}  // namespace Quillon::Kestrel::Util
