#pragma once
// A handler of the play area's pointer events (press, drag, release), one per input mode. The
// events are the engine's: the pointer's screen position, where it was pressed, and the world
// point under it.

#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

class IStageInput {
  public:
    virtual ~IStageInput() = default;
    virtual void PointerDown(const engine::PointerEvent& eventData) = 0;
    virtual void PointerDrag(const engine::PointerEvent& eventData) = 0;
    virtual void PointerUp(const engine::PointerEvent& eventData) = 0;

    // A screen point in the stage's world at depth 0, through the camera that sees the stage.
    static engine::Vector3 ScreenToWorld(engine::Vector2 screen_px);
    // The screen point over a world point (the inverse, for players driven by code).
    static engine::Vector2 WorldToScreen(engine::Vector2 world);
};
