#pragma once
// Base of every widget that draws: a colour and whether the pointer can hit it. The widget's
// rectangle is its object's RectTransform (added with the graphic when missing). Buttons and the
// other selectables tint their target graphic through `SetTint`, which multiplies the colour
// without changing it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class UiDrawList;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform();
    Canvas* canvas() const;

    void SetTint(Color tint) { tint_ = tint; }
    Color Tint() const { return tint_; }
    Color DrawColor() const { return color * tint_; }

    // Renderer side: adds this widget's drawing to the list (the rectangle is in world space of
    // the canvas).
    virtual void Draw(UiDrawList& list) = 0;

protected:
    void Awake() override;

private:
    RectTransform* rect_ = nullptr;
    Color tint_ = Color::White();
};

}  // namespace engine
