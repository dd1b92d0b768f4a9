#pragma once
// Pointer events a component can take (the mouse stands for the finger). A component implements
// one or more of the handler interfaces below, or IPointerHandler for all four:
//
//   class PlayArea : public engine::Component, public engine::IPointerHandler {
//       void OnPointerDown(const engine::PointerEvent& e) override { Begin(e.worldPosition.x); }
//       void OnDrag(const engine::PointerEvent& e) override { Follow(e.worldPosition.x); }
//       void OnPointerUp(const engine::PointerEvent& e) override { End(e.worldPosition.x); }
//   };
//
// Routing: the topmost widget under the pointer (a Graphic with raycastTarget) is hit; the press
// goes to the first object from it up through its parents that has a press (or click) handler,
// drags to the first with a drag handler, the release to the object that took the press, and a
// click to the click handler when the release is over the same object and the pointer did not
// start a drag elsewhere. A widget hit with no handler still takes the pointer (a dialog's
// backdrop blocks what lies below). When no widget is hit, objects with a PointerArea under the
// pointer in the world get the events, nearest (smallest z) first.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    Vector2 screenPosition;       // pixels of the screen, origin top-left
    Vector2 pressScreenPosition;  // where the press began
    Vector2 delta;                // screen pixels moved since the previous event of this pointer
    Vector3 worldPosition;        // through the main camera (z = 0)
    int pointerId = 0;
    bool dragging = false;              // the pointer moved past the drag threshold since the press
    GameObject* pressTarget = nullptr;  // the object that took the press, if any
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// The mouse wheel (or a touchpad's scroll) over the object: the first object from the one under the
// pointer up through its parents that has this handler takes it. `notches` is x to the right, y
// away from the player (up); a touchpad gives fractions.
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(Vector2 notches) = 0;
};

// All four with empty defaults; override what you need.
class IPointerHandler : public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
  public:
    void OnPointerDown(const PointerEvent&) override {}
    void OnDrag(const PointerEvent&) override {}
    void OnPointerUp(const PointerEvent&) override {}
    void OnPointerClick(const PointerEvent&) override {}
};

}  // namespace engine
