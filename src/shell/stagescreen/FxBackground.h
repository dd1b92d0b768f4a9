#pragma once
// Now and then sends a meteor across the stage's background: never within 30 s of the last one,
// more likely the longer none came, and always once a minute has passed.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class FxBackground : public engine::Component {
  public:
    engine::GameObject* meteorBase_ = nullptr;
    engine::Animator* meteor_ = nullptr;
    float showMeteorMinSec_ = 30.0f;
    float showMeteorMaxSec_ = 60.0f;
    float prevShowTime_ = 0.0f;  // game-clock time of the last meteor

    engine::Routine MeteorRoutine();
    // One check: shows a meteor when the time since the last one says so.
    bool CheckShow(float now);

  protected:
    void Start() override;

  private:
    // Decorations draw their own numbers, so a meteor never changes the rings the stage deals.
    float NextUnit();
    uint64_t state_ = 0;
};
