#pragma once
// A simple particle system: while emitting it spawns particles (at a rate and/or in a burst at
// the start) that fly, fall, shrink and fade over their life, drawn as sprites at the emitter's
// depth. `isEmitting()` is true from Play until the duration ends (never while looping) or Stop;
// `particleCount()` is the number alive. Particles use their own random numbers, so effects never
// change the game's seeded sequences.
//
//   auto* glow = obj->AddComponent<engine::ParticleEmitter>();
//   glow->sprite = sparkSprite; glow->duration = 0.6f; glow->rateOverTime = 40;
//   glow->Play();

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleEmitter : public Component, public SceneDrawable {
  public:
    struct Particle {
        Vector3 position;  // world
        Vector2 velocity;  // world units per second
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        float rotation = 0.0f;
        float spin = 0.0f;
    };

    Sprite sprite;
    float duration = 1.0f;  // seconds of emission
    bool looping = false;
    bool playOnAwake = false;
    float rateOverTime = 10.0f;  // particles a second while emitting
    int burstCount = 0;          // particles at once when play starts
    int maxParticles = 200;
    float lifetimeMin = 0.5f, lifetimeMax = 1.0f;
    float speedMin = 0.5f, speedMax = 1.5f;
    float sizeMin = 0.1f, sizeMax = 0.2f;  // world units
    float endSizeFactor = 0.2f;            // size at the end of life, relative
    float directionDeg = 90.0f;            // 0 = right, 90 = up
    float spreadDeg = 360.0f;              // full cone angle
    Vector2 shapeSize{0.0f, 0.0f};         // spawn box, world units
    Vector2 gravity{0.0f, 0.0f};
    float spinMaxDeg = 0.0f;      // degrees a second, either way
    bool randomRotation = false;  // start each particle at a random angle
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    bool unscaledTime = false;

    void Play();
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    bool isEmitting() const { return emitting_; }
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Simulates dt seconds now (Update does it every frame).
    void Simulate(float dt_sec);

    // The live particles, drawn by every camera at the emitter's depth.
    bool IsDrawn() const override { return enabled() && !particles_.empty(); }
    SortKey DrawSortKey() const override;
    void AppendQuads(UiDrawList& list) override;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Spawn(int n);
    float Rand01();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float emitTime_sec_ = 0.0f;
    float spawnDebt_ = 0.0f;
    uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace engine
