/*
 * Chooses the main camera and converts between screen pixels and world units. The conversions rest
 * on orthographicSize, the target's pixel size and the camera's position, read afresh on each
 * call, so a resize or move needs no update step.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (!c->enabled() || c->targetTexture) continue;
        // The strict comparison keeps the first camera found when depths are equal. With no match
        // the result is null.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

int Camera::pixelWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::UnitsPerPixel() const {
    // At least one pixel, so a target without height causes no division by zero. Size 6.4 on 1280
    // pixels gives 0.01.
    const int h = std::max(1, pixelHeight());
    return orthographicSize * 2.0f / static_cast<float>(h);
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen_px) const {
    const float upp = UnitsPerPixel();
    const Vector3 cam = const_cast<Camera*>(this)->transform().Position();
    const float x = cam.x + (screen_px.x - pixelWidth() * 0.5f) * upp;
    // Minus, because screen y grows downwards and world y upwards.
    const float y = cam.y - (screen_px.y - pixelHeight() * 0.5f) * upp;
    return {x, y, 0.0f};
}

// The inverse of ScreenToWorldPoint; world.z is ignored.
Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    const float upp = UnitsPerPixel();
    const Vector3 cam = const_cast<Camera*>(this)->transform().Position();
    return {pixelWidth() * 0.5f + (world.x - cam.x) / upp, pixelHeight() * 0.5f - (world.y - cam.y) / upp};
}

void Camera::VisibleWorldRect(float& left, float& bottom, float& width, float& height) const {
    const Vector3 cam = const_cast<Camera*>(this)->transform().Position();
    // Size 6.4 on 720x1280 gives 12.8 high and 7.2 wide.
    height = orthographicSize * 2.0f;
    width = height * aspect();
    left = cam.x - width * 0.5f;
    bottom = cam.y - height * 0.5f;
}

}  // namespace engine
