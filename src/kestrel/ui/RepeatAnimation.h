#pragma once
// Replays an animation state forever with a random pause between runs: after a delay drawn from
// [delayTimeMin, delayTimeMax] seconds the state restarts from its beginning; an event at the end
// of the animation ("OnAnimationEnd", a message to this object) starts the next pause.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace Quillon::Kestrel::Util {

class RepeatAnimation : public engine::Component {
  public:
    float delayTimeMin = 5.0f;
    float delayTimeMax = 10.0f;
    std::string animationName;
    engine::Animator* cmpAnimator = nullptr;

    void OnAnimationEnd();
    engine::Routine DelayRoutine();

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Quillon::Kestrel::Util
