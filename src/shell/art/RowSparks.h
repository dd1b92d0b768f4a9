#pragma once
// The sparks that fly off both ends of a removed row: one emitter's look and motion, shared by
// the stage's row flash and the art preview's.

namespace engine {
class ParticleEmitter;
}

enum class RowSparksSide { Left, Right };

// Gives `emitter` the spark picture and the sparks' timing, speed, size, direction, fall, spin and
// colours; the left end's sparks fly up and to the left, the right end's up and to the right.
void SetRowSparks(engine::ParticleEmitter& emitter, RowSparksSide side);
