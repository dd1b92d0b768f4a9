/*
 * Offers shorthand for changing a transform from loose numbers or a 2D vector plus z, and for
 * destroying its object's children. The setters build a full vector and pass it to the transform,
 * so each call replaces all three components.
 */
#include "kestrel/extensions/ExtensionTransform.h"

namespace Quillon::Kestrel::Extensions {

void ExtensionTransform::RemoveAllChildren(engine::Transform& target) {
    for (engine::GameObject* child : target.gameObject().Children()) engine::GameObject::Destroy(child);
}

void ExtensionTransform::SetPosition(engine::Transform& target, float x, float y, float z) {
    target.SetPosition({x, y, z});
}

void ExtensionTransform::SetPosition(engine::Transform& target, engine::Vector2 pos, float z) {
    target.SetPosition({pos.x, pos.y, z});
}

void ExtensionTransform::SetLocalPosition(engine::Transform& target, float x, float y, float z) {
    target.SetLocalPosition({x, y, z});
}

void ExtensionTransform::SetLocalPosition(engine::Transform& target, engine::Vector2 pos, float z) {
    target.SetLocalPosition({pos.x, pos.y, z});
}

void ExtensionTransform::SetLocalScale(engine::Transform& target, float x, float y, float z) {
    target.SetLocalScale({x, y, z});
}

// Applies one factor to all three axes, z included.
void ExtensionTransform::SetLocalScale(engine::Transform& target, float scale) {
    target.SetLocalScale({scale, scale, scale});
}

// Reads the current angles first so that x and y are passed back as read: (10, 20, 30) with z 90
// sets (10, 20, 90).
void ExtensionTransform::SetLocalRotateZ(engine::Transform& target, float z) {
    engine::Vector3 e = target.LocalEulerAngles();
    e.z = z;
    target.SetLocalEulerAngles(e);
}

}  // namespace Quillon::Kestrel::Extensions
