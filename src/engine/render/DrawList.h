#pragma once
// What a frame draws, as textured quads in screen pixels. Sprites, particles and widgets add
// their quads here; the renderer sorts the world's lists by depth and hands them to SDL. Widgets
// give positions in their canvas's world space and the list maps them to the screen.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct ScreenQuad {
    std::shared_ptr<Texture> texture;  // null: a plain colour rectangle
    RectInt src;                       // empty: the whole texture
    float cx = 0, cy = 0;              // centre, screen pixels
    float w = 0, h = 0;                // size, screen pixels
    float angleDeg = 0;                // clockwise on screen
    bool flipX = false, flipY = false;
    Color color = Color::White();
    int clip = -1;           // index into the clip rectangles, -1: none
    bool steadySize = true;  // false for quads that change size every frame (particles)
};

class UiDrawList {
  public:
    // Maps a world point to screen pixels; pixelsPerUnit scales sizes.
    std::function<Vector2(Vector3)> toScreen;
    float pixelsPerUnit = 1.0f;

    // A quad centred at `center` (world), `size` world units, rotated rotZ degrees anticlockwise.
    void AddQuad(std::shared_ptr<Texture> texture, RectInt src, Vector3 center, Vector2 size, float rotZ,
                 Color color, bool flipX = false, bool flipY = false);
    void AddRect(Vector3 center, Vector2 size, float rotZ, Color color) {
        AddQuad(nullptr, {}, center, size, rotZ, color);
    }
    // Widgets added after this are clipped to a world rectangle (axis-aligned on screen).
    void PushClip(Vector3 bottomLeft, Vector3 topRight);
    void PopClip();
    // Whether quads added now are clipped (a clip is pushed and not yet popped).
    bool Clipping() const { return !clipStack_.empty(); }
    // Empty for the next frame; the lists keep their room.
    void Reset() {
        toScreen = nullptr;
        pixelsPerUnit = 1.0f;
        quads.clear();
        clips.clear();
        clipStack_.clear();
    }

    std::vector<ScreenQuad> quads;
    std::vector<RectInt> clips;

  private:
    std::vector<int> clipStack_;
};

inline void UiDrawList::AddQuad(std::shared_ptr<Texture> texture, RectInt src, Vector3 center, Vector2 size,
                                float rotZ, Color color, bool flipX, bool flipY) {
    if (color.a <= 0.0f) return;
    ScreenQuad q;
    const Vector2 c = toScreen ? toScreen(center) : center.xy();
    q.texture = std::move(texture);
    q.src = src;
    q.cx = c.x;
    q.cy = c.y;
    q.w = size.x * pixelsPerUnit;
    q.h = size.y * pixelsPerUnit;
    if (q.w < 0) {
        q.w = -q.w;
        flipX = !flipX;
    }
    if (q.h < 0) {
        q.h = -q.h;
        flipY = !flipY;
    }
    q.angleDeg = -rotZ;
    q.flipX = flipX;
    q.flipY = flipY;
    q.color = color;
    q.clip = clipStack_.empty() ? -1 : clipStack_.back();
    quads.push_back(std::move(q));
}

inline void UiDrawList::PushClip(Vector3 bottomLeft, Vector3 topRight) {
    const Vector2 a = toScreen ? toScreen(bottomLeft) : bottomLeft.xy();
    const Vector2 b = toScreen ? toScreen(topRight) : topRight.xy();
    RectInt r{static_cast<int>(std::floor(std::min(a.x, b.x))),
              static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
    r.w = static_cast<int>(std::ceil(std::max(a.x, b.x))) - r.x;
    r.h = static_cast<int>(std::ceil(std::max(a.y, b.y))) - r.y;
    if (!clipStack_.empty()) {  // nested clips intersect
        const RectInt& o = clips[static_cast<size_t>(clipStack_.back())];
        const int x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        const int x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips.push_back(r);
    clipStack_.push_back(static_cast<int>(clips.size()) - 1);
}

inline void UiDrawList::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

}  // namespace engine
