#pragma once
// Base of every widget that draws: a colour and whether the pointer can hit it. The widget's
// rectangle is its object's RectTransform (added with the graphic when missing). Buttons and the
// other selectables tint their target graphic through `SetTint`, which multiplies the colour
// without changing it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace engine {

class Canvas;
class DrawState;
class RectTransform;

class Graphic : public Component, public ColoredDrawable {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform();
    Canvas* canvas() const;

    void SetTint(Color tint) { tint_ = tint; }
    Color Tint() const { return tint_; }
    Color DrawColor() const { return color * tint_; }

    // Adds this widget's drawing to the list (the rectangle is in world space of the canvas); its
    // canvas calls it while the frame is planned.
    void AppendQuads(UiDrawList& list) override = 0;
    Color& AnimatedColor() override { return color; }
    // Every value of its own (colour and tint included) its drawing is made from (see DrawState);
    // each kind of widget writes all of its own.
    virtual void WriteDrawState(DrawState& state) const = 0;

  protected:
    void Awake() override;

  private:
    RectTransform* rect_ = nullptr;
    Color tint_ = Color::White();
};

}  // namespace engine
