#pragma once
// The sparks that fly off both ends of a removed row: one emitter's look and motion, shared by
// the stage's row flash and the art preview's.

namespace engine {
class ParticleEmitter;
}

// Gives `emitter` the spark picture and the sparks' timing, speed, size, fall and colours.
void SetRowSparks(engine::ParticleEmitter& emitter);
