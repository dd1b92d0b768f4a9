#pragma once
// A rectangle in the world (centred on its object, `size` world units before the object's scale)
// where the pointer reaches world objects: pointer events that no widget takes go to the handlers
// on the object of the nearest PointerArea under the pointer (smallest z first).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PointerArea : public Component {
  public:
    Vector2 size{1.0f, 1.0f};
    Vector2 offset{0.0f, 0.0f};

    bool Contains(Vector3 world) const;
};

}  // namespace engine
