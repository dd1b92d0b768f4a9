/*
 * Scrolls a content rectangle inside a viewport by moving the content's anchored position. Drags,
 * wheel notches, a widget to reveal and a normalized position all end the same way: the position
 * is read, changed, passed through Clamp and written back. Clamp counts on the top-left anchors
 * and pivot that ApplyLayout sets, and ApplyLayout clamps again so the position stays in range
 * when either size changes. Without content, nothing moves.
 */
#include "engine/ui/ScrollArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawState.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The content's extent below/right of where it sits at rest, in the viewport's units.
float Overflow(float contentSize, float viewSize) {
    // Never negative, so the two bounds handed to std::clamp stay in order, as it requires.
    return std::max(0.0f, contentSize - viewSize);
}

}  // namespace

// Content 1000 high in a view of 400 may have y from 0 to 600. Content that fits is held at 0, and
// so is an axis that is switched off.
Vector2 ScrollArea::Clamp(Vector2 p) const {
    const auto* view = GetComponent<RectTransform>();
    if (!view || !content) return p;
    const Vector2 vs = view->Size();
    const Vector2 cs = content->Size();
    // Content anchored at the viewport's top-left: y runs 0..overflow, x runs -overflow..0.
    if (vertical)
        p.y = std::clamp(p.y, 0.0f, Overflow(cs.y, vs.y));
    else
        p.y = 0;
    if (horizontal)
        p.x = std::clamp(p.x, -Overflow(cs.x, vs.x), 0.0f);
    else
        p.x = 0;
    return p;
}

// These are the area's own fields that ApplyLayout reads; wheelStep places nothing, so it stays
// out.
void ScrollArea::WriteLayoutState(DrawState& state) const {
    state.Put(content);
    state.Put(vertical);
    state.Put(horizontal);
}

void ScrollArea::ApplyLayout() {
    if (!content) return;
    content->anchorMin = {0, 1};
    content->anchorMax = {horizontal ? 0.0f : 1.0f, 1};
    content->pivot = {0, 1};
    // With the x anchors at 0 and 1, a zero sizeDelta makes the content exactly as wide as its
    // parent.
    if (!horizontal) content->sizeDelta.x = 0;
    content->Relayout();
    content->SetAnchoredPosition(Clamp(content->AnchoredPosition()));
}

// Empty, but its presence makes a press on the content stop here rather than climb to a press
// handler further up.
void ScrollArea::OnPointerDown(const PointerEvent&) {}

void ScrollArea::OnDrag(const PointerEvent& e) {
    if (!content) return;
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    const float s = canvas->scaleFactor();
    // At a scale factor of 1.5, a pointer moving up 30 pixels gives d.y = 20, so the content rises
    // 20 units.
    const Vector2 d{e.delta.x / s, -e.delta.y / s};  // screen y runs down, canvas y up
    Vector2 p = content->AnchoredPosition();
    if (vertical) p.y += d.y;
    if (horizontal) p.x += d.x;
    content->SetAnchoredPosition(Clamp(p));
}

void ScrollArea::OnScroll(Vector2 notches) {
    if (!content) return;
    Vector2 p = content->AnchoredPosition();
    // Content y grows as the list scrolls down; the wheel's y grows away from the player (up).
    if (vertical) p.y -= notches.y * wheelStep;
    // With both axes on, notches.y already scrolls vertically, so only notches.x counts here.
    if (horizontal) p.x -= (vertical ? notches.x : notches.x + notches.y) * wheelStep;
    content->SetAnchoredPosition(Clamp(p));
}

void ScrollArea::ScrollToShow(const RectTransform& widget, float margin) {
    const auto* view = GetComponent<RectTransform>();
    if (!view || !content) return;
    const auto v = view->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const auto w = widget.GetWorldCorners();
    const float viewHeight = v[1].y - v[0].y, viewWidth = v[3].x - v[0].x;
    const Vector2 size = view->Size();
    // World units to canvas units of the content.
    const float sy = viewHeight != 0 ? size.y / viewHeight : 1.0f;
    const float sx = viewWidth != 0 ? size.x / viewWidth : 1.0f;
    // The margin in world units.
    const float my = sy != 0 ? margin / sy : 0.0f, mx = sx != 0 ? margin / sx : 0.0f;
    Vector2 p = content->AnchoredPosition();
    if (vertical) {
        // The top edge is tested first, so a widget taller than the view shows its top if that is
        // cut off. With 100 canvas units to a world unit and no margin, a widget 0.5 below the
        // view adds 50 to p.y.
        if (w[1].y + my > v[1].y)
            p.y -= (w[1].y + my - v[1].y) * sy;
        else if (w[0].y - my < v[0].y)
            p.y += (v[0].y - (w[0].y - my)) * sy;
    }
    if (horizontal) {
        if (w[0].x - mx < v[0].x)
            p.x += (v[0].x - (w[0].x - mx)) * sx;
        else if (w[3].x + mx > v[3].x)
            p.x -= (w[3].x + mx - v[3].x) * sx;
    }
    content->SetAnchoredPosition(Clamp(p));
}

float ScrollArea::verticalNormalizedPosition() const {
    const auto* view = GetComponent<RectTransform>();
    if (!view || !content) return 0;
    const float over = Overflow(content->Size().y, view->Size().y);
    // Content that fits has no overflow to divide by and reports 0, the top.
    return over > 0 ? content->AnchoredPosition().y / over : 0.0f;
}

void ScrollArea::SetVerticalNormalizedPosition(float t) {
    const auto* view = GetComponent<RectTransform>();
    if (!view || !content) return;
    const float over = Overflow(content->Size().y, view->Size().y);
    Vector2 p = content->AnchoredPosition();
    p.y = std::clamp(t, 0.0f, 1.0f) * over;
    content->SetAnchoredPosition(Clamp(p));
}

}  // namespace engine
