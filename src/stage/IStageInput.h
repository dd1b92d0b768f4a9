#pragma once
// A handler of the play area's pointer events (press, drag, release), one per input mode. The
// events are the stage's (stage/StageReplay.h): the pointer and its press in the stage's world, as
// the touch sensor turned them from the screen's, so a recorded game replays on any screen size.

#include "engine/core/Math.h"
#include "stage/StageReplay.h"

class IStageInput {
  public:
    virtual ~IStageInput() = default;
    virtual void PointerDown(const StageInput& eventData) = 0;
    virtual void PointerDrag(const StageInput& eventData) = 0;
    virtual void PointerUp(const StageInput& eventData) = 0;

    // A screen point in the stage's world at depth 0, through the camera that sees the stage.
    static engine::Vector3 ScreenToWorld(engine::Vector2 screen_px);
    // The screen point over a world point (the inverse, for players driven by code).
    static engine::Vector2 WorldToScreen(engine::Vector2 world);
};
