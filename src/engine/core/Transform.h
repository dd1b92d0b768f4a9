#pragma once
// Where an object stands: local position, scale and rotation relative to its parent, and the
// world values composed through the parents (2D composition: rotation about z only).

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* Parent() const;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    // Euler angles in degrees; only z takes part in the world composition.
    Vector3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }
    float LocalRotationZ() const { return localEuler_.z; }
    void SetLocalRotationZ(float degrees) { localEuler_.z = degrees; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;
    float RotationZ() const;

    // Where it stands in the world, composed through the parents in one walk.
    struct World {
        Vector3 position;
        Vector3 scale;
        float rotationZ = 0.0f;
    };
    World WorldPose() const;

    // This transform's local space to world space and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

  private:
    GameObject& owner_;
    Vector3 localPosition_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    Vector3 localEuler_{};
};

}  // namespace engine
