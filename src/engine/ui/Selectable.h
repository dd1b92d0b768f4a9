#pragma once
// Base of the widgets the player works (button, slider, toggle, drop-down): whether it takes
// input, and a colour tint of its target graphic for the normal, pressed and disabled looks.
// The pressed look also shrinks the target a little, like a physical key.
//
// Keys and controllers move a focus between the selectables a tap could reach (EventSystem): the
// focused one shows a frame around it, grows a little and takes Enter, Space and the controller's A.
// When a screen or window opens, the focus goes to its reachable selectable with the highest
// `defaultFocus` (the first in reading order on a tie).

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
    Color focusColor{1.0f, 0.84f, 0.2f, 1.0f};  // the frame around the focused one
    float focusedScale = 1.06f;
    // The focus frame: its gap to the widget and its bars' width, canvas units. Close and thin, so
    // that it never reaches a neighbour a list's spacing away.
    static constexpr float kFocusFrameGap = 3.0f;
    static constexpr float kFocusFrameWidth = 4.0f;
    // How far outside the widget the focused look reaches (the frame, and the focus's growth of a
    // key up to a few hundred units wide): a list scrolls this much more to show all of it.
    static constexpr float kFocusReach = kFocusFrameGap + kFocusFrameWidth + 10.0f;
    // Taken by the keys' focus at all; which one a new screen focuses first.
    bool navigable = true;
    int defaultFocus = 0;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsPressed() const { return pressed_; }
    bool IsFocused() const { return focused_; }

    // The focus's work on this selectable: the look, activation by a key, and arrows
    // (true when the selectable used the arrow itself, as a slider does).
    void SetFocused(bool on);
    virtual void Activate() {}
    virtual bool Step(int direction) {
        (void)direction;
        return false;
    }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

  protected:
    void Awake() override;
    void OnDisable() override;
    void ApplyLook();

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool focused_ = false;
    bool scaled_ = false;
    float appliedScale_ = 1.0f;
    Vector3 restScale_{1, 1, 1};
};

}  // namespace engine
