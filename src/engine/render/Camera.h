#pragma once
// An orthographic camera looking down the z axis at the world. It shows `orthographicSize` world
// units above and below its position; the width follows the screen's shape. Screen positions are
// pixels with the origin at the top-left corner and y growing downwards (like the mouse); world y
// grows upwards.
//
//   auto* cam = obj->AddComponent<engine::Camera>();
//   cam->orthographicSize = 6.4f;                       // 12.8 units visible from top to bottom
//   engine::Vector3 w = cam->ScreenToWorldPoint({360, 640});   // the middle of a 720x1280 screen
//
// `Camera::main()` is the enabled camera that draws to the screen with the lowest depth. A camera
// with a `targetTexture` draws into that render target instead of the screen.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderTexture;

class Camera : public Component {
  public:
    float orthographicSize = 6.4f;
    Color backgroundColor{0.05f, 0.06f, 0.12f, 1.0f};
    bool clearColor = true;  // false: keep what cameras of lower depth drew
    int depth = 0;           // cameras draw in order of depth, smallest first
    RenderTexture* targetTexture = nullptr;

    static Camera* main();

    // Pixels of what the camera draws to: its render target, else the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // World units per pixel.
    float UnitsPerPixel() const;

    Vector3 ScreenToWorldPoint(Vector2 screen_px) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    // Visible world rectangle (left, bottom, width, height).
    void VisibleWorldRect(float& left, float& bottom, float& width, float& height) const;
};

}  // namespace engine
