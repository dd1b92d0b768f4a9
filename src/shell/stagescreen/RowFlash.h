#pragma once
// The flash over a removed row: two glows at the row's ends, a centre flash and a lightning band,
// sized to the difficulty's board width. It removes itself once the glow has died out.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "stage/StageScreen.h"

namespace engine {
class Animator;
class GameObject;
class ParticleEmitter;
}  // namespace engine

class RowFlash : public engine::Component, public IStageRowEffect {
  public:
    engine::ParticleEmitter* glowLeft_ = nullptr;
    engine::ParticleEmitter* glowRight_ = nullptr;
    engine::Animator* centerAni_ = nullptr;
    engine::GameObject* lightning_ = nullptr;
    std::array<float, 3> positionX = {1.26f, 2.2f, 3.05f};  // by difficulty, Easy first
    std::array<float, 3> scaleX = {0.5f, 0.85f, 1.2f};

    void Init() override;
    void Play() override;
    engine::Routine CheckEnd();
};
