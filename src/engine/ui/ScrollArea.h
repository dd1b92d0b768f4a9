#pragma once
// A viewport over a larger content rectangle, scrolled by dragging. Children outside the viewport
// are clipped. The content is a child whose RectTransform is `content` (pivot at its top for
// vertical scrolling); its position is clamped so no gap shows at either end. Buttons inside the
// content still take taps; a drag past the threshold scrolls instead of clicking.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

class ScrollArea : public Component,
                   public IDragHandler,
                   public IPointerDownHandler,
                   public IScrollHandler,
                   public ILayoutController {
  public:
    RectTransform* content = nullptr;
    bool vertical = true;
    bool horizontal = false;

    // 0 at the top (or left), 1 at the bottom (or right).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float t);

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    // The wheel: `wheelStep` canvas units a notch; a vertical wheel scrolls a sideways-only area.
    void OnScroll(Vector2 notches) override;
    float wheelStep = 90.0f;
    // Scrolls the least that brings a widget of the content wholly into view with `margin` canvas
    // units around it (the keys' focus: its frame stands outside the widget).
    void ScrollToShow(const RectTransform& widget, float margin = 0.0f);
    void ApplyLayout() override;
    void WriteLayoutState(DrawState& state) const override;

  private:
    Vector2 Clamp(Vector2 anchored) const;
};

}  // namespace engine
