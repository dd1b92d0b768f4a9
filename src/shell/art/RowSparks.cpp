/*
 * Overwrites an emitter's settings so that both ends of a row share one look; the side changes
 * nothing but the direction.
 */
#include "shell/art/RowSparks.h"

#include "engine/anim/ParticleEmitter.h"
#include "shell/art/GameArt.h"

void SetRowSparks(engine::ParticleEmitter& emitter, RowSparksSide side) {
    emitter.sprite = GameArt::Instance().Spark();
    emitter.duration = 0.35f;
    emitter.rateOverTime = 70.0f;
    emitter.burstCount = 16;
    emitter.lifetimeMin = 0.3f;
    emitter.lifetimeMax = 0.6f;
    emitter.speedMin = 0.8f;
    emitter.speedMax = 2.2f;
    emitter.sizeMin = 0.10f;
    emitter.sizeMax = 0.26f;
    // The two angles mirror each other about straight up: 180 - 30 = 150.
    emitter.directionDeg = side == RowSparksSide::Left ? 150.0f : 30.0f;
    emitter.spreadDeg = 140.0f;
    emitter.gravity = {0.0f, -2.5f};
    emitter.spinMaxDeg = 180.0f;
    emitter.shapeSize = {0.1f, 0.4f};
    emitter.startColor = {1.0f, 0.93f, 0.6f, 1.0f};
    emitter.endColor = {1.0f, 0.5f, 0.1f, 0.0f};
}
