#pragma once
// Where an object stands: local position, scale and rotation relative to its parent, and the
// world values composed through the parents (2D composition: rotation about z only).

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* Parent() const;

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }
    // Euler angles in degrees; only z takes part in the world composition.
    Vector3 LocalEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) {
        localEuler_ = e;
        Moved();
    }
    float LocalRotationZ() const { return localEuler_.z; }
    void SetLocalRotationZ(float degrees) {
        localEuler_.z = degrees;
        Moved();
    }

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

    // Some transform moved or an object changed parents: every world pose is composed afresh when
    // next asked for. The objects call it when they change parents; the setters above call it.
    static void Moved() { ++moves_; }

  private:
    // A frame asks for the same world poses many times over (every quad's corners, every widget's
    // rectangle) while nothing moves between the asks: the pose is kept with the count of moves it
    // was composed at, and composed again only when something has moved since.
    static inline uint64_t moves_ = 1;
    mutable uint64_t poseAt_ = 0;
    mutable World pose_{};

    GameObject& owner_;
    Vector3 localPosition_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    Vector3 localEuler_{};
};

}  // namespace engine
