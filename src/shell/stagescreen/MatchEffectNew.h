#pragma once
// The flash over a removed row: two glows at the row's ends, a centre flash and a lightning band,
// sized to the difficulty's board width. It removes itself once the glow has died out.

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

class MatchEffectNew : public engine::Component {
public:
    engine::GameObject* glowLeft_ = nullptr;
    engine::GameObject* glowRight_ = nullptr;
    engine::GameObject* lightning_ = nullptr;
    // Fires the centre flash's "show" trigger.
    std::function<void()> centerAniShow_;
    // Whether the right glow still emits or has live particles.
    std::function<bool()> glowRightAlive_;
    std::array<float, 3> positionX = {1.26f, 2.2f, 3.05f};
    std::array<float, 3> scaleX = {0.5f, 0.85f, 1.2f};

    void Init();
    void Play();
    engine::Routine CheckEnd();
};
