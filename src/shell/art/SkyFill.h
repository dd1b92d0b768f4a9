#pragma once
// The night sky behind a screen, filling any window shape without stretching: copies of the sky
// picture, each scaled evenly to the height to fill, stand side by side across the whole width
// (the picture's colours change only from top to bottom and its stars wrap round its sides, so
// the copies meet without a seam), with one faint glow in the middle. It follows the window as
// its shape changes: in the world it fills what the camera sees, on a canvas the rectangle of its
// object (a node filling the canvas).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class SkyFill : public engine::Component {
  public:
    // The copies in use, and the size they were fitted to.
    int TileCount() const { return tiles_; }
    engine::Vector2 FittedSize() const { return fitted_; }
    // Each copy's width over its height on the screen: the picture's own, whatever the window.
    float TileAspect() const;

    // Lays the copies over a `size` area centred on the object (world units or canvas units).
    void Fit(engine::Vector2 size);

  protected:
    void Update() override;

  private:
    friend SkyFill* BuildWorldSky(engine::Camera& camera, float z);
    friend SkyFill* BuildCanvasSky(engine::GameObject* parent);
    engine::Vector2 CurrentSize() const;

    engine::Camera* camera_ = nullptr;  // world: fills what it sees
    bool canvas_ = false;
    std::vector<engine::GameObject*> copies_;
    engine::GameObject* glow_ = nullptr;
    int tiles_ = 0;
    engine::Vector2 fitted_{0, 0};
};

// The sky in the world behind everything the camera shows, at depth `z`.
SkyFill* BuildWorldSky(engine::Camera& camera, float z);
// The sky as a node filling `parent` on a canvas, under its other children.
SkyFill* BuildCanvasSky(engine::GameObject* parent);
