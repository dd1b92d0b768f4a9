#pragma once
// A component that places its object's children (a grid) or itself (a scroll area's content).
// The canvas calls ApplyLayout on every controller, parents before children, before it draws and
// before it routes the pointer.

namespace engine {

class DrawState;

class ILayoutController {
  public:
    virtual ~ILayoutController() = default;
    virtual void ApplyLayout() = 0;
    // Every value of its own that ApplyLayout places from (see DrawState).
    virtual void WriteLayoutState(DrawState& state) const = 0;
};

}  // namespace engine
