/*
 * Composes world poses from local values by walking up the parents. A pose is cached with the
 * shared move count, so one change anywhere makes every cached pose stale.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float SafeDiv(float a, float b) {
    // An axis scaled to zero cannot be inverted; it gives 0 instead of infinity or NaN.
    return b == 0.0f ? 0.0f : a / b;
}

}  // namespace

Transform* Transform::Parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Transform::World Transform::WorldPose() const {
    // The count starts at 1 and poseAt_ at 0, so the first call composes.
    if (poseAt_ == moves_) return pose_;
    const Transform* parent = Parent();
    if (!parent) {
        pose_ = {localPosition_, localScale_, localEuler_.z};
    } else {
        const World p = parent->WorldPose();
        // Scale, then rotate, then move: under a parent at (10, 0) with scale 2 and rotation 90,
        // local (1, 0) becomes (2, 0), (0, 2) and finally (10, 2).
        pose_ = {p.position + RotateZ(localPosition_.Scaled(p.scale), p.rotationZ),
                 p.scale.Scaled(localScale_), p.rotationZ + localEuler_.z};
    }
    poseAt_ = moves_;
    return pose_;
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
    Moved();
}

Vector3 Transform::LossyScale() const {
    return WorldPose().scale;
}

float Transform::RotationZ() const {
    return WorldPose().rotationZ;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    const World w = WorldPose();
    return w.position + RotateZ(local.Scaled(w.scale), w.rotationZ);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order: (10, 2) becomes (0, 2), then (2, 0), and the
    // division by scale gives (1, 0).
    const Vector3 unrotated = RotateZ(world - Position(), -RotationZ());
    const Vector3 scale = LossyScale();
    return {SafeDiv(unrotated.x, scale.x), SafeDiv(unrotated.y, scale.y), SafeDiv(unrotated.z, scale.z)};
}

}  // namespace engine
