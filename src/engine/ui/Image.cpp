/*
 * Turns a sprite, or a plain colour when there is none, into quads within the widget's local
 * rectangle. AppendQuads starts from the RectTransform's rectangle, narrows it and the source
 * pixels as the type asks, and hands both to the draw helpers. WriteDrawState puts down the fields
 * this drawing reads, so a new field used in AppendQuads belongs there too.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/DrawHelpers.h"
#include "engine/ui/DrawState.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    if (!sprite) return;
    const RectInt r = sprite.Rect();
    rectTransform().SetSize({static_cast<float>(r.w), static_cast<float>(r.h)});
}

void Image::WriteDrawState(DrawState& state) const {
    state.Put(color);
    state.Put(Tint());
    state.Put(sprite.texture.get());
    // The size goes in as well as the pointer, so a texture that changes size at the same address
    // still changes the state.
    if (sprite.texture) {
        state.Put(sprite.texture->width());
        state.Put(sprite.texture->height());
    }
    state.Put(sprite.rect);
    state.Put(sprite.pivot);
    state.Put(sprite.pixelsPerUnit);
    state.Put(sprite.border.left, sprite.border.bottom);
    state.Put(sprite.border.right, sprite.border.top);
    state.Put(static_cast<int>(type));
    state.Put(static_cast<int>(fillMethod));
    state.Put(fillAmount, pixelsPerUnitMultiplier);
    state.Put(preserveAspect);
}

void Image::AppendQuads(UiDrawList& list) {
    const Color c = DrawColor();
    if (c.a <= 0.0f) return;
    const Transform& t = transform();
    Rect r = rectTransform().rect();
    if (!sprite) {
        if (type == Type::Filled) {
            const float f = std::clamp(fillAmount, 0.0f, 1.0f);
            if (fillMethod == FillMethod::Horizontal)
                r.width *= f;
            else
                r.height *= f;
        }
        draw::LocalQuad(list, t, nullptr, {}, r, c);
        return;
    }
    const RectInt src = sprite.Rect();
    switch (type) {
        case Type::Simple: {
            if (preserveAspect && src.w > 0 && src.h > 0) {
                const float aspect = static_cast<float>(src.w) / static_cast<float>(src.h);
                // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1, so the width
                // stays, the height becomes 50 and y moves up by 25.
                if (r.width / r.height > aspect) {
                    const float w = r.height * aspect;
                    r.x += (r.width - w) * 0.5f;
                    r.width = w;
                } else {
                    const float h = r.width / aspect;
                    r.y += (r.height - h) * 0.5f;
                    r.height = h;
                }
            }
            draw::LocalQuad(list, t, sprite.texture, src, r, c);
            break;
        }
        case Type::Filled: {
            const float f = std::clamp(fillAmount, 0.0f, 1.0f);
            if (f <= 0.0f) return;
            RectInt s = src;
            if (fillMethod == FillMethod::Horizontal) {
                r.width *= f;
                // Rectangle and source shrink by the same share, so the picture is cut off and not
                // squeezed: 10 pixels at 0.25 give 3 after rounding. At least one pixel stays,
                // since a tiny fill would otherwise round to an empty source.
                s.w = std::max(1, static_cast<int>(src.w * f + 0.5f));
            } else {
                r.height *= f;
                const int h = std::max(1, static_cast<int>(src.h * f + 0.5f));
                s.y = src.y + src.h - h;  // texture rows run downwards; fill from the bottom
                s.h = h;
            }
            draw::LocalQuad(list, t, sprite.texture, s, r, c);
            break;
        }
        case Type::Sliced: {
            draw::Sliced(list, t, sprite, r, c, pixelsPerUnitMultiplier);
            break;
        }
    }
}

}  // namespace engine
