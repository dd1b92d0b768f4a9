#pragma once
// A handler of the play area's pointer events (press, drag, release), one per input mode.

#include <functional>

#include "engine/core/Math.h"

// One pointer event of the play area: where the pointer is and where it was pressed, in screen
// coordinates, and the press camera's conversion of a screen point to the stage's world at depth 0.
struct StagePointerEvent {
    engine::Vector2 position;
    engine::Vector2 pressPosition;
    std::function<engine::Vector3(engine::Vector2)> screenToWorld;

    engine::Vector3 WorldPosition() const { return ToWorld(position); }
    engine::Vector3 PressWorldPosition() const { return ToWorld(pressPosition); }
    engine::Vector3 ToWorld(engine::Vector2 screen) const {
        return screenToWorld ? screenToWorld(screen) : engine::Vector3(screen.x, screen.y, 0.0f);
    }
};

class IStageInput {
public:
    virtual ~IStageInput() = default;
    virtual void PointerDown(const StagePointerEvent& eventData) = 0;
    virtual void PointerDrag(const StagePointerEvent& eventData) = 0;
    virtual void PointerUp(const StagePointerEvent& eventData) = 0;
};
