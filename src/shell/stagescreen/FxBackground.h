#pragma once
// Now and then a meteor crosses the stage's background: never sooner than showMeteorMinSec_ after
// the previous one, more likely the longer none came, and surely once showMeteorMaxSec_ passed.

#include <random>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class FxBackground : public engine::Component {
public:
    // Seconds between two looks at the sky.
    static constexpr float kCheck_sec = 2.0f;

    // References set by the scene builder.
    engine::GameObject* meteorBase_ = nullptr;  // carries the meteor; its height is drawn anew
    engine::Animator* meteor_ = nullptr;        // plays the crossing on the trigger "Show"
    float showMeteorMinSec_ = 30.0f;
    float showMeteorMaxSec_ = 60.0f;
    float prevShowTime_ = 0.0f;  // game clock of the last meteor

    // One look: shows a meteor when it is time; true when one was shown.
    bool CheckAndShow(float now_sec);
    int MeteorsShown() const { return meteorsShown_; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine ShowMeteor();

    // Its own random numbers, so the sky never shifts the board's seeded sequence.
    std::minstd_rand rng_;
    int meteorsShown_ = 0;
};
