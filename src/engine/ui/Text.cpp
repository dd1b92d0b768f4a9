#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/DrawHelpers.h"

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
    bool valid = false;
};

Text::Text() : cache_(std::make_unique<Cache>()) {}
Text::~Text() = default;

namespace {

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

Vector2 Text::PreferredSize() {
    TextStyle st;
    st.pointSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    st.bold = fontStyle == FontStyle::Bold;
    st.lineSpacing = lineSpacing;
    st.maxWidth_px = wrap ? static_cast<int>(rectTransform().Size().x) : 0;
    return FontLibrary::Instance().Measure(text, st);
}

void Text::Draw(UiDrawList& list) {
    if (text.empty()) return;
    const Color c = DrawColor();
    if (c.a <= 0.0f) return;
    const Transform& t = transform();
    const float k = std::fabs(t.LossyScale().y) * list.pixelsPerUnit;  // screen pixels per local unit
    if (k <= 1e-6f) return;
    const Rect r = rectTransform().rect();
    Cache& cc = *cache_;
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * k)));
    const int wrapPx = wrap ? std::max(1, static_cast<int>(r.width * k)) : 0;
    const int outlinePx = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * k))) : 0;
    const bool bold = fontStyle == FontStyle::Bold;
    if (!cc.valid || cc.text != text || cc.px != px || cc.wrap != wrapPx || cc.align != Column(alignment) ||
        cc.outline != outlinePx || cc.bold != bold || cc.spacing != lineSpacing) {
        TextStyle st;
        st.pointSize = px;
        st.bold = bold;
        st.maxWidth_px = wrapPx;
        st.hAlign = Column(alignment);
        st.lineSpacing = lineSpacing;
        st.pad_px = outlinePx;
        cc.main = FontLibrary::Instance().Render(text, st);
        cc.outlined.reset();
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
        cc.valid = true;
    }
    if (!cc.main) return;
    const float w = cc.main->width() / k;
    const float h = cc.main->height() / k;
    const float pad = outlinePx / k;
    float x = 0, y = 0;  // bottom-left of the picture in local units
    switch (Column(alignment)) {
    case 0: x = r.x - pad; break;
    case 1: x = r.x + (r.width - w) * 0.5f; break;
    default: x = r.x + r.width - w + pad; break;
    }
    switch (Row(alignment)) {
    case 0: y = r.y + r.height - h + pad; break;
    case 1: y = r.y + (r.height - h) * 0.5f; break;
    default: y = r.y - pad; break;
    }
    const Rect at{x, y, w, h};
    if (shadowOffset.x != 0 || shadowOffset.y != 0) {
        const Rect sh{x + shadowOffset.x, y + shadowOffset.y, w, h};
        const Color sc{shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a};
        draw::LocalQuad(list, t, cc.outlined ? cc.outlined : cc.main, {}, sh, sc);
    }
    if (cc.outlined) {
        const Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a};
        draw::LocalQuad(list, t, cc.outlined, {}, Rect{x, y, cc.outlined->width() / k, cc.outlined->height() / k}, oc);
    }
    draw::LocalQuad(list, t, cc.main, {}, at, c);
}

}  // namespace engine
