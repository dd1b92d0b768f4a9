#pragma once
// A picture widget: a sprite stretched over its rectangle, tinted by `color`. Without a sprite it
// is a plain rectangle of its colour (handy for a dialog's dim backdrop).
//   Simple:  the sprite fills the rectangle (preserveAspect keeps its shape, centred).
//   Sliced:  a 9-slice sprite keeps its border corners unscaled (panels, buttons).
//   Filled:  only `fillAmount` (0..1) of it shows, from the left or from the bottom.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    // Canvas units per sprite pixel for the border of a sliced sprite.
    float pixelsPerUnitMultiplier = 1.0f;

    // Sizes the rectangle to the sprite's pixels (one canvas unit a pixel).
    void SetNativeSize();

    void AppendQuads(UiDrawList& list) override;
    void WriteDrawState(DrawState& state) const override;
};

}  // namespace engine
