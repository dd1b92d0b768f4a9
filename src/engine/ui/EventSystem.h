#pragma once
// Routes pointer presses, drags and releases to widgets and world objects (see PointerEvents.h
// for the rules). Input calls it once per queued pointer event during the input phase.

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerAction.h"

namespace engine {

class GameObject;
class Canvas;
class Selectable;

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

    // The mouse wheel at a screen point: to the scroll area under it (IScrollHandler).
    static void Scroll(Vector2 screen_px, Vector2 notches);

    // The keys' focus. Runs after each frame's keys are in: while keys or a controller are in use
    // (Input::LastDevice), a selectable a tap could reach holds the focus (the screen's default one
    // when the focus has none or lost its own), Tab and Shift+Tab walk them in reading order, the
    // arrows and the d-pad move to the nearest one that way (a focused slider takes Left and Right
    // itself), and Enter, Space and the controller's A activate it. The pointer hides the focus.
    static void Navigate();
    static Selectable* Focused();
    // A selectable the pointer pressed: the keys go on from it when they are picked up again.
    static void NotePressed(Selectable* selectable);
    static void SetFocus(Selectable* selectable);
    // Every selectable the keys could focus now, in reading order (top to bottom, left to right).
    static std::vector<Selectable*> Reachable();
    // A screen that uses the keys itself (the play field) turns the focus off while it does: a
    // call holds for the frame it is made in and the next one, so it is made every frame.
    static void SuspendNavigation();
    static bool NavigationSuspended();
};

}  // namespace engine
