/*
 * Hit test for a rectangle in the world, done in local space so the object's scale counts.
 */
#include "engine/ui/PointerArea.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

bool PointerArea::Contains(Vector3 world) const {
    // Takes the object's own z, so the point's depth plays no part.
    const Vector3 local = transform().InverseTransformPoint({world.x, world.y, transform().Position().z});
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

}  // namespace engine
