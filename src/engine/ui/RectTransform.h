#pragma once
// The rectangle of a widget, in canvas units, on top of its object's Transform. The transform's
// local position is the pivot's place in the parent's rectangle (the parent's pivot is the
// origin), so code may move widgets through the transform as well. Anchors are fractions of the
// parent's rectangle: when the parent's size changes (the window is resized), the widget keeps its
// `anchoredPosition`; stretched anchors (min != max) make the size follow the parent.
//
//   auto* rt = obj->AddComponent<engine::RectTransform>();
//   rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});   // top centre of the parent
//   rt->pivot = {0.5f, 1.0f};
//   rt->SetSize({400, 80});
//   rt->SetAnchoredPosition({0, -40});              // 40 canvas units below the top edge
//
// Corners are reported in world space, in the order bottom-left, top-left, top-right, bottom-right.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class DrawState;

class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};  // the size, less the parent's share for stretched anchors

    void SetAnchors(Vector2 min, Vector2 max);
    // Anchors at both ends and zero offsets: fills the parent.
    void Stretch();
    // Sets the size in canvas units whatever the anchors.
    void SetSize(Vector2 size);
    Vector2 Size() const;
    // The rectangle in this object's local space (its pivot at the origin).
    Rect rect() const;

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Whether the world corners moved since the last ClearChanged (true before the first one).
    bool hasChanged() const;
    void ClearChanged();

    // Local point of this widget under a world point (z ignored), and whether it lies inside.
    bool ContainsWorldPoint(Vector3 world) const;

    // Keeps anchoredPosition steady when the parent's rectangle changed; called by the canvas.
    void Relayout();
    // The same, and the size, told the parent's rectangle (ParentRect(), may be null) and its
    // Size(): the canvas's layout walk knows them on its way down, and asking up through every
    // parent again for every widget was most of that walk.
    void Relayout(const RectTransform* parent, Vector2 parentSize);
    Vector2 SizeWithin(const RectTransform* parent, Vector2 parentSize) const;

    RectTransform* ParentRect() const;

    // Every value of its own the rectangle is laid out and drawn from (see DrawState).
    void WriteState(DrawState& state) const;

  private:
    Vector2 AnchorReference() const;
    Vector2 AnchorReferenceWithin(const RectTransform* parent, Vector2 parentSize) const;
    void FollowAnchors(Vector2 ref);

    Vector2 lastAnchorRef_{};
    bool anchorRefKnown_ = false;
    std::array<Vector3, 4> changeSnapshot_{};
    bool snapshotTaken_ = false;
};

}  // namespace engine
