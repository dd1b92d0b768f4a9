#pragma once
// Sample scenes built from the game's art: the ring set, a stage row (buckets, coverings, gates,
// mover, both canvases, a row flash) and a dialog. The screenshot tests and the drawing benchmark
// use them, and they show the intended way to put the pieces together (sizes, depths, slicing).
// They draw with the installed art (GameArt::Instance()): the caller installs it first.

#include "engine/core/GameObject.h"

namespace engine {
class Camera;
class ParticleEmitter;
}  // namespace engine

class ArtPreview {
  public:
    struct Stage {
        engine::Camera* camera = nullptr;
        engine::GameObject* flash = nullptr;
        engine::ParticleEmitter* glowLeft = nullptr;
        engine::ParticleEmitter* glowRight = nullptr;
    };

    // The main camera (orthographic, sized by OrthoCameraScaler) over the night background.
    static engine::Camera* MakeCamera();
    // Ten rings, the special ring, the error ring and a gold ring, in rows.
    static void BuildRingSet();
    // `buckets` columns of `capacity` slots, filled to `fill` slots, with the mover, both canvases
    // and (when `flash`) a row flash playing over the bottom row.
    static Stage BuildStage(int buckets, int capacity, int fill, bool flash);
    // A game-over style dialog over a dim backdrop on an overlay canvas.
    static engine::GameObject* BuildDialog();
    // A row flash at world height y (band, centre burst, two glow emitters), playing.
    static engine::GameObject* MakeRowFlash(engine::GameObject* parent, float y, float width,
                                            engine::ParticleEmitter** left, engine::ParticleEmitter** right);
};
