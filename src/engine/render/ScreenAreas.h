#pragma once
// Rectangles of screen pixels: the small arithmetic the placement of quads and the changed areas
// of a frame share. An empty rectangle stands for no pixels.

#include <algorithm>
#include <cstdint>

#include "engine/render/Texture.h"

namespace engine::areas {

inline RectInt Intersect(const RectInt& a, const RectInt& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle covering both.
inline RectInt Union(const RectInt& a, const RectInt& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

inline bool Contains(const RectInt& outer, const RectInt& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

inline int64_t Area(const RectInt& r) {
    return r.Empty() ? 0 : static_cast<int64_t>(r.w) * r.h;
}

}  // namespace engine::areas
