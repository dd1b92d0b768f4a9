/*
 * Works out how many cells go in a row, then sets size, anchors and position of each active child
 * from its index. ApplyLayout takes the row length from Columns, may resize its own rectangle and
 * only then places the cells in it. WriteLayoutState puts down the grid's own settings.
 */
#include "engine/ui/GridLayout.h"

#include "engine/ui/DrawState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// With cells 100 wide, spacing 10 and an inner width of 320, (320 + 10) / 110 gives 3 columns. The
// computed count is at least 1, so ApplyLayout can divide by it.
int GridLayout::Columns() const {
    if (constraintCount > 0) return constraintCount;
    const auto* rt = GetComponent<RectTransform>();
    const float width = rt ? rt->Size().x - paddingLeft - paddingRight : cellSize.x;
    const float step = cellSize.x + spacing.x;
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / std::max(1.0f, step))));
}

void GridLayout::WriteLayoutState(DrawState& state) const {
    state.Put(cellSize);
    state.Put(spacing);
    state.Put(paddingLeft, paddingRight);
    state.Put(paddingTop, paddingBottom);
    state.Put(constraintCount);
    state.Put(centerRows);
    state.Put(fitHeight);
}

void GridLayout::ApplyLayout() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    std::vector<RectTransform*> cells;
    for (GameObject* child : gameObject().Children()) {
        if (!child->activeSelf()) continue;
        if (auto* c = child->GetComponent<RectTransform>()) cells.push_back(c);
    }
    const int cols = Columns();
    const int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
    // The height has to change before rect() is read below, because rows are measured down from
    // the top edge.
    if (fitHeight) {
        const float h = paddingTop + paddingBottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
        rt->SetSize({rt->Size().x, h});
    }
    const Rect r = rt->rect();
    for (size_t i = 0; i < cells.size(); ++i) {
        const int row = static_cast<int>(i) / cols;
        const int col = static_cast<int>(i) % cols;
        // The last row may be short: 7 cells in 3 columns leave 7 - 6 = 1 for row 2.
        const int inRow = std::min(cols, static_cast<int>(cells.size()) - row * cols);
        const float rowWidth = inRow * cellSize.x + (inRow - 1) * spacing.x;
        const float avail = r.width - paddingLeft - paddingRight;
        const float startX = r.x + paddingLeft + (centerRows ? (avail - rowWidth) * 0.5f : 0.0f);
        const float x = startX + col * (cellSize.x + spacing.x) + cellSize.x * 0.5f;
        const float y = r.y + r.height - paddingTop - row * (cellSize.y + spacing.y) - cellSize.y * 0.5f;
        RectTransform* c = cells[i];
        c->anchorMin = c->anchorMax = {0.5f, 0.5f};
        c->sizeDelta = cellSize;
        const Vector2 p = c->pivot;
        const Vector3 lp = c->transform().LocalPosition();
        // x and y are the cell's centre, but the position is the pivot's: pivot x 0 in a 100 wide
        // cell shifts it by -50.
        c->transform().SetLocalPosition({x + (p.x - 0.5f) * cellSize.x, y + (p.y - 0.5f) * cellSize.y, lp.z});
        c->Relayout();
    }
}

}  // namespace engine
