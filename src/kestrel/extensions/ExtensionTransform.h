#pragma once
// Shortcuts on scene objects used all over the game's screens.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Quillon::Kestrel::Extensions {

class ExtensionTransform {
  public:
    // Destroys every child object (at the end of the frame, like any Destroy).
    static void RemoveAllChildren(engine::Transform& target);
    static void SetPosition(engine::Transform& target, float x, float y, float z);
    static void SetPosition(engine::Transform& target, engine::Vector2 pos, float z);
    static void SetLocalPosition(engine::Transform& target, float x, float y, float z);
    static void SetLocalPosition(engine::Transform& target, engine::Vector2 pos, float z);
    static void SetLocalScale(engine::Transform& target, float x, float y, float z);
    static void SetLocalScale(engine::Transform& target, float scale);
    // Keeps the angles about x and y; sets the angle about z in degrees.
    static void SetLocalRotateZ(engine::Transform& target, float z);
};

}  // namespace Quillon::Kestrel::Extensions
