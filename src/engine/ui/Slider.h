#pragma once
// A slider: a value between minValue and maxValue shown by a fill rectangle and an optional
// handle, dragged by the pointer along its direction. Setting the value raises onValueChanged when
// it changes; SetValueWithoutNotify does not.
//
//   slider->minValue = 1; slider->maxValue = 5;
//   slider->fillRect = fillObj->GetComponent<engine::RectTransform>();
//   slider->SetValue(2.5f);

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    RectTransform* fillRect = nullptr;    // stretched from the start to the value
    RectTransform* handleRect = nullptr;  // placed at the value
    Event<float> onValueChanged;

    Slider() { pressedScale = 1.0f; }  // a slider keeps its size under the finger

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    // Left and Right on a focused slider: a tenth of its range (one step of whole numbers).
    bool Step(int direction) override;

    // Places the fill and handle for the current value (done on every change).
    void UpdateVisuals();

  private:
    float Clamp(float v) const;
    void SetFromPointer(const PointerEvent& e);

    float value_ = 0.0f;
};

}  // namespace engine
