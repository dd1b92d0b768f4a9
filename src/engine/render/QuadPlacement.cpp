/*
 * Turns a quad's float centre and size into the whole-pixel rectangle, source part and flags that
 * the pass drawing reads. Quads off the screen leave early; the rest take a plain-fill or a
 * picture path, then share the clipping that settles visibility. The covered area is worked out
 * last because it builds on the clipped box.
 */
#include "engine/render/QuadPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ScreenAreas.h"

namespace engine {

Placement PlaceQuad(const ScreenQuad& q, const UiDrawList& list, int screenW, int screenH, bool resampling) {
    Placement p;
    // Skip what lies wholly off the screen (rotation can only grow the box by sqrt 2).
    const float reach = (q.angleDeg == 0.0f ? 0.5f : 0.71f) * std::max(q.w, q.h);
    if (q.cx + reach < 0 || q.cy + reach < 0 || q.cx - reach > screenW || q.cy - reach > screenH) return p;
    // Flips count as rotation because DrawQuads sends both through SDL_RenderCopyExF; the plain
    // copy cannot mirror.
    p.rotated = q.angleDeg != 0.0f || q.flipX || q.flipY;
    p.plainRect = !q.texture && !p.rotated;
    if (p.plainRect) {
        const int x0 = static_cast<int>(std::floor(q.cx - q.w * 0.5f)),
                  y0 = static_cast<int>(std::floor(q.cy - q.h * 0.5f));
        const int x1 = static_cast<int>(std::ceil(q.cx + q.w * 0.5f)),
                  y1 = static_cast<int>(std::ceil(q.cy + q.h * 0.5f));
        p.box = {x0, y0, x1 - x0, y1 - y0};
        p.exact = true;
    } else {
        // An untextured quad gets here only when turned or flipped, and is then drawn with the 4
        // by 4 white texture, hence the 4s.
        const int texW = q.texture ? q.texture->width() : 4, texH = q.texture ? q.texture->height() : 4;
        p.src = q.texture ? q.src : RectInt{};
        if (p.src.Empty()) p.src = {0, 0, texW, texH};
        // Pixel-exact placement: the software renderer then copies without scaling.
        p.x0 = static_cast<int>(std::lround(q.cx - q.w * 0.5f));
        p.y0 = static_cast<int>(std::lround(q.cy - q.h * 0.5f));
        // Rounding both edges, not the width, makes neighbours meet: edges 0.3 and 10.7 give 0 and
        // 11, and a quad starting at 10.7 also starts at 11.
        p.iw = static_cast<int>(std::lround(q.cx + q.w * 0.5f)) - p.x0;
        p.ih = static_cast<int>(std::lround(q.cy + q.h * 0.5f)) - p.y0;
        if (p.iw <= 0 || p.ih <= 0) return p;
        if (!p.rotated) {
            const bool sameSize = p.iw == p.src.w && p.ih == p.src.h;
            p.resample = resampling && q.texture && q.steadySize && !sameSize && p.iw * p.ih >= 256 &&
                         p.iw <= 4096 && p.ih <= 4096;
            p.exact = sameSize || p.resample;
            p.box = {p.x0, p.y0, p.iw, p.ih};
        } else {
            // Half the diagonal reaches every corner at any angle: a 30 by 40 quad gives 25.
            const float half = 0.5f * std::sqrt(q.w * q.w + q.h * q.h);
            const int x0 = static_cast<int>(std::floor(q.cx - half)) - 1,
                      y0 = static_cast<int>(std::floor(q.cy - half)) - 1;
            const int x1 = static_cast<int>(std::ceil(q.cx + half)) + 1,
                      y1 = static_cast<int>(std::ceil(q.cy + half)) + 1;
            p.box = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    // Only the box is clipped; x0, y0, iw and ih stay whole, since ResampledPart derives its
    // window from them.
    p.box = areas::Intersect(p.box, {0, 0, screenW, screenH});
    if (q.clip >= 0) p.box = areas::Intersect(p.box, list.clips[static_cast<size_t>(q.clip)]);
    p.visible = !p.box.Empty();
    // Drawn at full alpha (the drawing rounds the alpha to a byte), an upright quad hides what is under it.
    if (p.visible && !p.rotated && q.color.a * 255.0f + 0.5f >= 255.0f) {
        if (p.plainRect) {
            // Only the pixels the fill covers whole: it is drawn from truncated corners and sizes.
            const float fx = q.cx - q.w * 0.5f, fy = q.cy - q.h * 0.5f;
            const int x0 = static_cast<int>(std::ceil(fx)), y0 = static_cast<int>(std::ceil(fy));
            // With left edge 0.6 and width 10.7, the floored right edge is 11 but the truncated
            // sum is 0 + 10, so pixels 1 to 9 count as covered.
            const int x1 = std::min(static_cast<int>(std::floor(fx + q.w)),
                                    static_cast<int>(fx) + static_cast<int>(q.w));
            const int y1 = std::min(static_cast<int>(std::floor(fy + q.h)),
                                    static_cast<int>(fy) + static_cast<int>(q.h));
            if (x1 > x0 && y1 > y0) p.cover = areas::Intersect(p.box, {x0, y0, x1 - x0, y1 - y0});
        } else if (p.exact && q.texture && q.texture->OpaqueIn(p.src)) {
            p.cover = p.box;
        }
    }
    return p;
}

}  // namespace engine
