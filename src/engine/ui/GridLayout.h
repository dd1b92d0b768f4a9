#pragma once
// Places the active children of its object in a grid of equal cells, row after row from the top
// left, `constraintCount` cells a row (0: as many as fit the width). With fitHeight the object's
// own height grows to hold every row (the content of a scroll area).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutController.h"

namespace engine {

class GridLayout : public Component, public ILayoutController {
  public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    int constraintCount = 0;
    bool centerRows = true;  // a row narrower than the rectangle stands in the middle
    bool fitHeight = false;

    void ApplyLayout() override;
    void WriteLayoutState(DrawState& state) const override;
    // Columns the grid uses at the current width.
    int Columns() const;
};

}  // namespace engine
