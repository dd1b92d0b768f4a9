/*
 * Works out a widget's size and place from fractions of its parent's rectangle. Sizes are not
 * cached: Size() climbs parent by parent until an object has no RectTransform above it. The
 * position lives in the Transform, and the anchored position is that local position less the
 * anchor reference, the point where the anchors put the pivot. The last reference is remembered so
 * that Relayout can move the widget by as much as the reference moved.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/DrawState.h"

namespace engine {
namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

void RectTransform::WriteState(DrawState& state) const {
    state.Put(anchorMin);
    state.Put(anchorMax);
    state.Put(pivot);
    state.Put(sizeDelta);
    state.Put(lastAnchorRef_);
    state.Put(anchorRefKnown_);
}

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    return SizeWithin(parent, parent ? parent->Size() : Vector2{});
}

Vector2 RectTransform::SizeWithin(const RectTransform* parent, Vector2 ps) const {
    if (!parent) return sizeDelta;
    // With a parent 720 wide, anchors 0 to 1 and sizeDelta.x of -40 give 680; equal anchors cancel
    // the parent's share and leave sizeDelta alone.
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vector2 size) {
    const RectTransform* parent = ParentRect();
    if (!parent) {
        sizeDelta = size;
        return;
    }
    const Vector2 ps = parent->Size();
    // The inverse of SizeWithin, so it holds for the parent's size and the anchors of this moment;
    // later changes to either alter the size again when the anchors are apart.
    sizeDelta = {size.x - ps.x * (anchorMax.x - anchorMin.x), size.y - ps.y * (anchorMax.y - anchorMin.y)};
}

Rect RectTransform::rect() const {
    const Vector2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    return AnchorReferenceWithin(parent, parent ? parent->Size() : Vector2{});
}

Vector2 RectTransform::AnchorReferenceWithin(const RectTransform* parent, Vector2 parentSize) const {
    if (!parent) return {0, 0};
    // The parent's rect(), from its size.
    const Rect pr{-parent->pivot.x * parentSize.x, -parent->pivot.y * parentSize.y, parentSize.x,
                  parentSize.y};
    const Vector2 ps{pr.width, pr.height};
    // The pivot picks the point between the two anchors. In a 720x1280 parent with a centred
    // pivot, anchors at (0.5, 1) give the reference (0, 640), so an anchored y of -40 is a local y
    // of 600.
    const Vector2 t = Lerp(anchorMin, anchorMax, pivot);
    return {pr.x + ps.x * t.x, pr.y + ps.y * t.y};
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 lp = transform().LocalPosition();
    const Vector2 ref = AnchorReference();
    return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    const Vector2 ref = AnchorReference();
    const Vector3 lp = transform().LocalPosition();
    transform().SetLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
    // Recording the reference used here keeps the next Relayout from adding the same shift a
    // second time.
    lastAnchorRef_ = ref;
    anchorRefKnown_ = true;
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both values must be read before the anchors change, since both are derived from them. The
    // size stays the same, but the same anchored position now counts from the new anchors, so the
    // widget may move within its parent.
    const Vector2 size = Size();
    const Vector2 ap = AnchoredPosition();
    anchorMin = min;
    anchorMax = max;
    SetSize(size);
    SetAnchoredPosition(ap);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    // Comes after the anchors are set, because the reference is computed from them.
    SetAnchoredPosition({0, 0});
}

void RectTransform::Relayout() {
    FollowAnchors(AnchorReference());
}

void RectTransform::Relayout(const RectTransform* parent, Vector2 parentSize) {
    FollowAnchors(AnchorReferenceWithin(parent, parentSize));
}

void RectTransform::FollowAnchors(Vector2 ref) {
    // Where the anchors put the pivot now (`ref`); when the parent's rectangle moved or grew since
    // the widget was placed, the widget follows its anchors.
    if (anchorRefKnown_ && !(ref == lastAnchorRef_)) {
        // Adds only the difference, so a move made directly through the transform survives. On the
        // first call there is nothing to compare with, and the reference is just stored.
        const Vector3 lp = transform().LocalPosition();
        transform().SetLocalPosition(
            {lp.x + ref.x - lastAnchorRef_.x, lp.y + ref.y - lastAnchorRef_.y, lp.z});
    }
    lastAnchorRef_ = ref;
    anchorRefKnown_ = true;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

bool RectTransform::hasChanged() const {
    return !snapshotTaken_ || !(GetWorldCorners() == changeSnapshot_);
}

void RectTransform::ClearChanged() {
    changeSnapshot_ = GetWorldCorners();
    snapshotTaken_ = true;
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    Vector3 local = transform().InverseTransformPoint({world.x, world.y, transform().Position().z});
    return rect().Contains({local.x, local.y});
}

}  // namespace engine
