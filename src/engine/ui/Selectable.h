#pragma once
// Base of the widgets the player works (button, slider, toggle, drop-down): whether it takes
// input, and a colour tint of its target graphic for the normal, pressed and disabled looks.
// The pressed look also shrinks the target a little, like a physical key.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
  public:
    Graphic* targetGraphic = nullptr;  // found on the same object when not set
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.55f};
    float pressedScale = 0.95f;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

  protected:
    void Awake() override;
    void OnDisable() override;
    void ApplyLook();

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool scaled_ = false;
    Vector3 restScale_{1, 1, 1};
};

}  // namespace engine
