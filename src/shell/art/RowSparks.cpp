#include "shell/art/RowSparks.h"

#include "engine/anim/ParticleEmitter.h"
#include "shell/art/GameArt.h"

void SetRowSparks(engine::ParticleEmitter& emitter) {
    emitter.sprite = GameArt::Instance().Spark();
    emitter.duration = 0.8f;
    emitter.rateOverTime = 60.0f;
    emitter.burstCount = 20;
    emitter.lifetimeMin = 0.4f;
    emitter.lifetimeMax = 0.9f;
    emitter.speedMin = 0.6f;
    emitter.speedMax = 2.0f;
    emitter.sizeMin = 0.08f;
    emitter.sizeMax = 0.22f;
    emitter.gravity = {0.0f, -1.5f};
    emitter.startColor = {0.7f, 0.95f, 1.0f, 1.0f};
    emitter.endColor = {0.3f, 0.6f, 1.0f, 0.0f};
}
