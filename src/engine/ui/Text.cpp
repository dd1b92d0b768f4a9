/*
 * Draws a string as one textured quad, rendered at its size in screen pixels. AppendQuads first
 * compares the settings with the cache and renders the glyph pictures again if they differ, then
 * blends shadow, outline and glyphs into a composite if there is more than one layer, and last
 * places the picture by its alignment. The glyph pictures depend on text, size and layout, while
 * the composite also depends on colours and shadow offset, so a change of colour renders no glyphs
 * again.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/DrawHelpers.h"
#include "engine/render/Font.h"
#include "engine/ui/DrawState.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct Text::Cache {
    std::string text;
    int px = 0;
    int wrap = 0;
    int align = 0;
    int outline = 0;
    bool bold = false;
    float spacing = 0;
    std::shared_ptr<Texture> main;
    std::shared_ptr<Texture> outlined;
    // Shadow, outline and glyphs in their colours as one picture: one copy a frame instead of
    // three, and no colour modulation (the widget's alpha still applies).
    std::shared_ptr<Texture> composite;
    int offsetX = 0, offsetY = 0;  // where the glyph picture sits inside the composite
    Color colour, outlineColour, shadowColour;
    int shadowX = 0, shadowY = 0;
    uint64_t fonts = 0;  // FontLibrary::Generation when drawn
    // Starts false so that the first draw renders whatever the other fields hold.
    bool valid = false;
};

Text::Text() : cache_(std::make_unique<Cache>()) {}
// Defined here because unique_ptr needs the complete Cache to delete it, and the header only
// declares that type.
Text::~Text() = default;

namespace {

// The anchors are listed in rows of three, so MiddleRight, number 5, is column 2 and row 1.
// Reordering the enum would break both functions.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

}  // namespace

// Measures at fontSize itself, without the screen scale AppendQuads applies, so the result is in
// canvas units and can differ slightly from a picture drawn at a rounded pixel size.
Vector2 Text::PreferredSize() {
    TextStyle st;
    st.pointSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    st.bold = fontStyle == FontStyle::Bold;
    st.lineSpacing = lineSpacing;
    st.maxWidth_px = wrap ? static_cast<int>(rectTransform().Size().x) : 0;
    return FontLibrary::Instance().Measure(text, st);
}

void Text::WriteDrawState(DrawState& state) const {
    state.Put(color);
    state.Put(Tint());
    state.Put(std::string_view(text));
    state.Put(fontSize, lineSpacing);
    state.Put(static_cast<int>(alignment));
    state.Put(static_cast<int>(fontStyle));
    state.Put(wrap);
    state.Put(outlineWidth);
    state.Put(outlineColor);
    state.Put(shadowOffset);
    state.Put(shadowColor);
}

void Text::AppendQuads(UiDrawList& list) {
    if (text.empty()) return;
    const Color c = DrawColor();
    if (c.a <= 0.0f) return;
    const Transform& t = transform();
    const float k = std::fabs(t.LossyScale().y) * list.pixelsPerUnit;  // screen pixels per local unit
    // Sizes are divided by k further down, so a widget scaled to nothing has to stop here.
    if (k <= 1e-6f) return;
    const Rect r = rectTransform().rect();
    Cache& cc = *cache_;
    // The cache is keyed on rounded pixels, so small changes of scale that round to the same sizes
    // reuse the picture. A fontSize of 32 at k = 1.5 gives 48.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * k)));
    // At least 1, because 0 stands for no wrapping.
    const int wrapPx = wrap ? std::max(1, static_cast<int>(r.width * k)) : 0;
    // A thin outline keeps at least one pixel instead of rounding away.
    const int outlinePx = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * k))) : 0;
    const bool bold = fontStyle == FontStyle::Bold;
    const uint64_t fonts = FontLibrary::Instance().Generation();
    if (!cc.valid || cc.text != text || cc.px != px || cc.wrap != wrapPx || cc.align != Column(alignment) ||
        cc.outline != outlinePx || cc.bold != bold || cc.spacing != lineSpacing || cc.fonts != fonts) {
        TextStyle st;
        st.pointSize = px;
        st.bold = bold;
        st.maxWidth_px = wrapPx;
        st.hAlign = Column(alignment);
        st.lineSpacing = lineSpacing;
        // Set before both renders, so the plain and the outlined picture get the same padding and
        // can be laid over each other at equal coordinates.
        st.pad_px = outlinePx;
        cc.main = FontLibrary::Instance().Render(text, st);
        cc.outlined.reset();
        // The composite was blended from the old pictures, so it goes with them.
        cc.composite.reset();
        if (outlinePx > 0) {
            st.outline_px = outlinePx;
            cc.outlined = FontLibrary::Instance().Render(text, st);
        }
        cc.text = text;
        cc.px = px;
        cc.wrap = wrapPx;
        cc.align = Column(alignment);
        cc.outline = outlinePx;
        cc.bold = bold;
        cc.spacing = lineSpacing;
        cc.fonts = fonts;
        cc.valid = true;
    }
    // The key is stored even when no picture came back, so rendering is not tried again until part
    // of the key changes.
    if (!cc.main) return;
    const int shadowX = static_cast<int>(std::lround(shadowOffset.x * k));
    // Canvas y points up while picture rows run down, hence the sign. An offset of (2, -2) at k =
    // 1.5 becomes 3 pixels right and 3 down.
    const int shadowY = static_cast<int>(std::lround(-shadowOffset.y * k));
    const bool layered = cc.outlined || shadowX != 0 || shadowY != 0;
    // Alpha is left out of the composite and its key, so fading the widget changes only the quad
    // and blends nothing again.
    const Color opaque{c.r, c.g, c.b, 1.0f};
    if (layered && (!cc.composite || !(cc.colour == opaque) || !(cc.outlineColour == outlineColor) ||
                    !(cc.shadowColour == shadowColor) || cc.shadowX != shadowX || cc.shadowY != shadowY)) {
        const Texture& m = *cc.main;
        const int W = m.width() + std::abs(shadowX), H = m.height() + std::abs(shadowY);
        auto comp = Texture::Create(W, H, "text");
        // The glyphs move over only when the shadow falls to the left or above. With shadowX = -3
        // they start at column 3 and the shadow at 3 - 3 = 0, so neither gets a negative
        // coordinate.
        const int ox = shadowX < 0 ? -shadowX : 0, oy = shadowY < 0 ? -shadowY : 0;
        const bool shadow = shadowX != 0 || shadowY != 0;
        const Texture& edge = cc.outlined ? *cc.outlined : m;
        uint8_t* out = comp->Pixels();
        const int pitch = comp->pitch();
        // Blends a colour over a pixel whose colour is not multiplied by its alpha, which is why
        // the sum is divided by the new alpha. Half coverage over half gives 0.5 + 0.5 * 0.5 =
        // 0.75, with the new colour weighing 0.5 / 0.75, two thirds. The early return keeps that
        // divisor above zero.
        auto over = [&](int x, int y, Color col, float a) {
            if (a <= 0) return;
            uint8_t* d = out + y * pitch + x * 4;
            const float da = d[3] / 255.0f;
            const float oa = a + da * (1 - a);
            auto ch = [&](float s, uint8_t dv) {
                return static_cast<uint8_t>(
                    std::clamp((s * a + dv / 255.0f * da * (1 - a)) / oa, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            d[0] = ch(col.r, d[0]);
            d[1] = ch(col.g, d[1]);
            d[2] = ch(col.b, d[2]);
            d[3] = static_cast<uint8_t>(std::clamp(oa, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        // The glyph pictures' coverage read straight from their rows (most of it is empty, and
        // an empty pixel leaves the composite as it is).
        struct Coverage {
            const uint8_t* alpha;  // the first pixel's alpha byte
            int w, h, pitch;
            explicit Coverage(const Texture& t)
                : alpha(t.Pixels() + 3), w(t.width()), h(t.height()), pitch(t.pitch()) {}
        };
        // The two pictures may differ in size; beyond the edge of one there is no coverage.
        auto alphaAt = [](const Coverage& c, int x, int y) {
            if (x >= c.w || y >= c.h) return uint8_t{0};
            return c.alpha[y * c.pitch + x * 4];
        };
        const Coverage mainCoverage(m), edgeCoverage(edge);
        // The shadow needs a pass of its own before the rest: it lands on shifted pixels and would
        // otherwise cover glyphs already drawn there.
        if (shadow) {
            for (int y = 0; y < m.height(); ++y) {
                for (int x = 0; x < m.width(); ++x) {
                    const uint8_t ea = alphaAt(edgeCoverage, x, y);
                    if (ea)
                        over(x + ox + shadowX, y + oy + shadowY, shadowColor, shadowColor.a * ea / 255.0f);
                }
            }
        }
        const bool outline = cc.outlined != nullptr;
        const Coverage outlineCoverage(outline ? *cc.outlined : m);
        for (int y = 0; y < m.height(); ++y) {
            for (int x = 0; x < m.width(); ++x) {
                if (outline) {
                    const uint8_t oa = alphaAt(outlineCoverage, x, y);
                    if (oa) over(x + ox, y + oy, outlineColor, outlineColor.a * oa / 255.0f);
                }
                const uint8_t ma = alphaAt(mainCoverage, x, y);
                if (ma) over(x + ox, y + oy, opaque, ma / 255.0f);
            }
        }
        comp->MarkDirty();
        cc.composite = comp;
        cc.offsetX = ox;
        cc.offsetY = oy;
        cc.colour = opaque;
        cc.outlineColour = outlineColor;
        cc.shadowColour = shadowColor;
        cc.shadowX = shadowX;
        cc.shadowY = shadowY;
    }
    // The drawing below chooses its path by whether a composite exists, so an old one must go once
    // shadow and outline are off.
    if (!layered) cc.composite.reset();
    const float w = cc.main->width() / k;
    const float h = cc.main->height() / k;
    const float pad = outlinePx / k;
    float x = 0, y = 0;  // bottom-left of the picture in local units
    switch (Column(alignment)) {
        case 0:
            // The picture has the outline's padding around it; moving it out by that much puts the
            // glyphs, not the padding, at the rectangle's edge. Centred text needs no such shift.
            x = r.x - pad;
            break;
        case 1:
            x = r.x + (r.width - w) * 0.5f;
            break;
        default:
            x = r.x + r.width - w + pad;
            break;
    }
    switch (Row(alignment)) {
        case 0:
            y = r.y + r.height - h + pad;
            break;
        case 1:
            y = r.y + (r.height - h) * 0.5f;
            break;
        default:
            y = r.y - pad;
            break;
    }
    const Rect at{x, y, w, h};
    if (cc.composite) {
        // The composite reaches past the glyphs by the shadow's offset.
        const Texture& comp = *cc.composite;
        // Worked down from the glyph picture's top, y + h. With k = 1, h = 40 and a shadow 3
        // pixels down, the composite is 43 high with offsetY 0, so its bottom is at y - 3 and the
        // glyphs stay in place.
        const Rect box{x - cc.offsetX / k, y + h - (comp.height() - cc.offsetY) / k, comp.width() / k,
                       comp.height() / k};
        // The colours are already in the composite, so only the alpha is applied.
        draw::LocalQuad(list, t, cc.composite, {}, box, Color{1, 1, 1, c.a});
        return;
    }
    draw::LocalQuad(list, t, cc.main, {}, at, c);
}

}  // namespace engine
