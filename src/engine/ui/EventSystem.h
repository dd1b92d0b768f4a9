#pragma once
// Routes pointer presses, drags and releases to widgets and world objects (see PointerEvents.h
// for the rules). Input calls it once per queued pointer event during the input phase.

#include "engine/core/Math.h"
#include "engine/ui/PointerAction.h"

namespace engine {

class GameObject;
class Canvas;

class EventSystem {
  public:
    // Pixels past which a pointer that went down starts to drag (at the reference screen size).
    static constexpr float kDragThreshold_refpx = 12.0f;

    static void Route(PointerAction action, Vector2 screen_px);
    // The topmost widget object under a screen point (lays the canvases out first), or null.
    static GameObject* RaycastUi(Vector2 screen_px);
    // The world object whose PointerArea is nearest under a screen point, or null.
    static GameObject* RaycastWorld(Vector2 screen_px);
    // Lays out every canvas of the loaded scenes (anchors, grids, scroll areas).
    static void LayoutAll();
    // Forget a pointer that is down (scene change, tests).
    static void Reset();
};

}  // namespace engine
