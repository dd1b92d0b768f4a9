/*
 * Spawns, moves and draws short-lived sprites. Simulate ages and moves the live particles, removes
 * the expired ones, then turns the emission rate into a whole number of new ones for Spawn, which
 * also serves the burst in Play. AppendQuads derives size and color from each particle's age, so
 * neither is stored as it changes.
 */
#include "engine/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {

uint32_t NextSeed() {
    static uint32_t counter = 0x1234567u;
    counter = counter * 1664525u + 1013904223u;
    // The low bit keeps the seed from being zero, a state xorshift can never leave.
    return counter | 1u;
}

}  // namespace

void ParticleEmitter::Awake() {
    rng_ = NextSeed();
    if (playOnAwake) Play();
}

float ParticleEmitter::Rand01() {
    // xorshift32: cheap, and separate from the game's random numbers.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // Uses 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both ends
    // possible.
    return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleEmitter::Play() {
    emitting_ = true;
    emitTime_sec_ = 0.0f;
    spawnDebt_ = 0.0f;
    Spawn(burstCount);
}

void ParticleEmitter::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

// Particles beyond maxParticles are dropped, not postponed.
void ParticleEmitter::Spawn(int n) {
    const Vector3 origin = transform().Position();
    const float baseRot = transform().RotationZ();
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = {origin.x + (Rand01() - 0.5f) * shapeSize.x, origin.y + (Rand01() - 0.5f) * shapeSize.y,
                      origin.z};
        // The spread is centered on the direction: 90 with a spread of 30 gives 75 to 105 degrees,
        // turned further by the object's rotation.
        const float angle = (directionDeg + baseRot + (Rand01() - 0.5f) * spreadDeg) * kDegToRad;
        const float speed = speedMin + (speedMax - speedMin) * Rand01();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps lifetime above zero, as AppendQuads divides by it.
        p.lifetime = std::max(0.01f, lifetimeMin + (lifetimeMax - lifetimeMin) * Rand01());
        p.size = sizeMin + (sizeMax - sizeMin) * Rand01();
        p.rotation = randomRotation ? Rand01() * 360.0f : 0.0f;
        p.spin = (Rand01() * 2.0f - 1.0f) * spinMaxDeg;
        particles_.push_back(p);
    }
}

void ParticleEmitter::Update() {
    Simulate(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void ParticleEmitter::Simulate(float dt) {
    if (dt < 0) dt = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + Vector3(p.velocity * dt, 0.0f);
        p.rotation += p.spin * dt;
    }
    // Removal comes before spawning, so expired particles free their places under the cap, and new
    // ones start at age 0.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) return;
    float span = dt;
    if (!looping && emitTime_sec_ + dt >= duration) {
        // The last step emits only for the time left: at 0.95 of a 1 second duration, a step of
        // 0.1 counts as 0.05.
        span = std::max(0.0f, duration - emitTime_sec_);
        emitting_ = false;
    }
    emitTime_sec_ += dt;
    spawnDebt_ += rateOverTime * span;
    const int n = static_cast<int>(spawnDebt_);
    // The fraction carries over. At 10 a second and steps of 0.016, the debt grows by 0.16; the
    // seventh step reaches 1.12, spawns one and keeps 0.12.
    spawnDebt_ -= static_cast<float>(n);
    Spawn(n);
}

SceneDrawable::SortKey ParticleEmitter::DrawSortKey() const {
    return {transform().Position().z, 0, kEffectTier};
}

void ParticleEmitter::AppendQuads(UiDrawList& list) {
    for (const Particle& p : particles_) {
        const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // With endSizeFactor 0.2, a particle of size 0.2 is drawn at 0.2 * 0.6 = 0.12 halfway
        // through its life.
        const float drawnSize = p.size * (1.0f + (endSizeFactor - 1.0f) * u);
        const Color c{
            startColor.r + (endColor.r - startColor.r) * u, startColor.g + (endColor.g - startColor.g) * u,
            startColor.b + (endColor.b - startColor.b) * u, startColor.a + (endColor.a - startColor.a) * u};
        const size_t before = list.quads.size();
        list.AddQuad(sprite.texture, sprite.Rect(), p.position, {drawnSize, drawnSize}, p.rotation, c);
        // Particles change size every frame: not worth a resampled copy.
        if (list.quads.size() > before) list.quads.back().steadySize = false;
    }
}

}  // namespace engine
