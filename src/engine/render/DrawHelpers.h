#pragma once
// Turning rectangles in an object's local space into screen quads: plain, and 9-sliced (the
// sprite's border corners keep their size while the middle stretches).

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine::draw {

// A local rectangle of `t` drawn with part `src` of `texture` (null: plain colour).
inline void LocalQuad(UiDrawList& list, const Transform& t, std::shared_ptr<Texture> texture, RectInt src,
                      Rect local, Color color, bool flipX = false, bool flipY = false) {
    if (local.width <= 0 || local.height <= 0) return;
    const Transform::World w = t.WorldPose();
    const Vector3 center = t.TransformPoint({local.x + local.width * 0.5f, local.y + local.height * 0.5f, 0});
    list.AddQuad(std::move(texture), src, center, {local.width * w.scale.x, local.height * w.scale.y},
                 w.rotationZ, color, flipX, flipY);
}

// `borderScale`: local units per sprite pixel of the border.
inline void Sliced(UiDrawList& list, const Transform& t, const Sprite& sprite, Rect r, Color c,
                   float borderScale) {
    const RectInt src = sprite.Rect();
    const SpriteBorder b = sprite.border;
    if (!b.Any()) {
        LocalQuad(list, t, sprite.texture, src, r, c);
        return;
    }
    auto finite = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    float l = finite(b.left * borderScale), rr = finite(b.right * borderScale);
    float bo = finite(b.bottom * borderScale), to = finite(b.top * borderScale);
    if (l + rr > r.width && l + rr > 0) {
        const float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (bo + to > r.height && bo + to > 0) {
        const float k = r.height / (bo + to);
        bo *= k;
        to *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + bo, r.y + r.height - to, r.y + r.height};
    // Border pixels never reach past the sprite's rectangle (a border from a damaged file may be
    // huge, negative or not a number; casting such a float to int is undefined).
    auto pixels = [](float v, int limit) {
        return v > 0 ? static_cast<int>(std::min(v, static_cast<float>(std::max(limit, 0)))) : 0;
    };
    const int bl = pixels(b.left, src.w), br = pixels(b.right, src.w);
    const int bb = pixels(b.bottom, src.h), bt = pixels(b.top, src.h);
    const int sx[4] = {src.x, src.x + bl, src.x + src.w - br, src.x + src.w};
    const int sy[4] = {src.y + src.h, src.y + src.h - bb, src.y + bt, src.y};  // texture rows for ys
    for (int iy = 0; iy < 3; ++iy) {
        for (int ix = 0; ix < 3; ++ix) {
            const Rect part{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
            const RectInt sp{sx[ix], sy[iy + 1], sx[ix + 1] - sx[ix], sy[iy] - sy[iy + 1]};
            if (sp.w <= 0 || sp.h <= 0) continue;
            LocalQuad(list, t, sprite.texture, sp, part, c);
        }
    }
}

}  // namespace engine::draw
