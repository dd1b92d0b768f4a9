#pragma once
// A sprite: a rectangle of a texture with a pivot and a size in world units. Sprites are small
// values that share their texture; copying one is cheap.
//
//   engine::Sprite s(texture);                  // the whole texture, pivot in the middle
//   s.pixelsPerUnit = 100;                      // 100 pixels make one world unit (the default)
//   s.border = {12, 12, 12, 12};                // 9-slice margins in pixels (left, bottom, right, top)

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    RectInt rect;               // pixels of the texture; empty: the whole texture
    Vector2 pivot{0.5f, 0.5f};  // 0..1 of the rectangle, (0,0) bottom-left
    float pixelsPerUnit = 100.0f;
    SpriteBorder border;  // for sliced drawing
    std::string name;

    Sprite() = default;
    explicit Sprite(std::shared_ptr<Texture> tex, float ppu = 100.0f)
        : texture(std::move(tex)), pixelsPerUnit(ppu) {
        if (texture) name = texture->name();
    }

    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const Sprite& o) const { return texture == o.texture && Rect() == o.Rect(); }

    RectInt Rect() const {
        if (!rect.Empty() || !texture) return rect;
        return {0, 0, texture->width(), texture->height()};
    }
    // Size in world units.
    Vector2 WorldSize() const {
        const RectInt r = Rect();
        return {r.w / pixelsPerUnit, r.h / pixelsPerUnit};
    }
};

}  // namespace engine
