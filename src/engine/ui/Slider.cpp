/*
 * Keeps a number within its limits and converts between it, a fraction from 0 to 1 and the places
 * of the fill and handle. Pointer presses and drags become a fraction, arrow steps become an
 * offset, and both end in SetValue, which clamps, redraws and then notifies. The limits and
 * direction are plain fields: changing them moves nothing until a value is set or UpdateVisuals is
 * called.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
    // std::clamp needs its lower bound first, so the limits are sorted and minValue may be the
    // larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamp(v);
    // Compared after clamping, so dragging on past an end raises no further events.
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // This also works for reversed limits: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (fillRect) {
        Vector2 mn{0, 0}, mx{1, 1};
        if (horizontal) {
            if (reversed)
                mn.x = 1 - t;
            else
                mx.x = t;
        } else {
            if (reversed)
                mn.y = 1 - t;
            else
                mx.y = t;
        }
        fillRect->anchorMin = mn;
        fillRect->anchorMax = mx;
        fillRect->sizeDelta = {0, 0};
        fillRect->pivot = {0.5f, 0.5f};
        fillRect->SetAnchoredPosition({0, 0});
    }
    if (handleRect) {
        const float p = reversed ? 1 - t : t;
        const Vector2 a = horizontal ? Vector2{p, 0.5f} : Vector2{0.5f, p};
        // The size is read before the anchors move and put back after, so the handle keeps it.
        const Vector2 size = handleRect->Size();
        handleRect->anchorMin = handleRect->anchorMax = a;
        handleRect->SetSize(size);
        handleRect->SetAnchoredPosition({0, 0});
    }
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (interactable()) SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (interactable()) SetFromPointer(e);
}

void Slider::SetFromPointer(const PointerEvent& e) {
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (!rt || !canvas) return;
    const Vector3 w = canvas->ScreenToCanvasWorld(e.screenPosition);
    const Vector3 local = transform().InverseTransformPoint({w.x, w.y, transform().Position().z});
    const Rect r = rt->rect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    // A local x of 50 in a rectangle starting at -100 and 200 wide gives 150 / 200 = 0.75, or 0.25
    // from right to left.
    float t = horizontal ? (r.width > 0 ? (local.x - r.x) / r.width : 0)
                         : (r.height > 0 ? (local.y - r.y) / r.height : 0);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

}  // namespace engine

namespace engine {

bool Slider::Step(int direction) {
    // A disabled slider still reports the arrow as used.
    if (!interactable()) return true;
    const float range = maxValue - minValue;
    // With whole numbers a range of 3 would round to a step of 0, so the step is at least 1.
    float step = wholeNumbers ? std::max(1.0f, std::round(range / 10.0f)) : range / 10.0f;
    if (direction == 0) return false;
    if (direction < 0) step = -step;
    SetValue(value() + step);
    return true;
}

}  // namespace engine
