/*
 * Converts pointer events from screen pixels to world positions and passes them on as stage
 * inputs. The three event handlers share one path, ToStageInput then Deliver, which gives the
 * input to the receiver if one is set and otherwise straight to Apply. With a receiver set, the
 * mode's handler sees the input only once something calls Apply.
 */
#include "stage/StageTouchSensor.h"

#include "engine/render/Camera.h"

engine::Vector3 IStageInput::ScreenToWorld(engine::Vector2 screen_px) {
    const engine::Camera* cam = engine::Camera::main();
    // Without a main camera the pixel values pass through unchanged, so callers then get pixels,
    // not world units.
    if (!cam) return {screen_px.x, screen_px.y, 0.0f};
    engine::Vector3 world = cam->ScreenToWorldPoint(screen_px);
    world.z = 0.0f;
    return world;
}

engine::Vector2 IStageInput::WorldToScreen(engine::Vector2 world) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return world;
    return cam->WorldToScreenPoint({world.x, world.y, 0.0f});
}

StageInput StageTouchSensor::ToStageInput(StageInputKind kind, const engine::PointerEvent& eventData) {
    StageInput in;
    in.kind = kind;
    const engine::Vector3 world = IStageInput::ScreenToWorld(eventData.screenPosition);
    // The press point is converted again on every event, with the camera as it is at that moment.
    const engine::Vector3 press = IStageInput::ScreenToWorld(eventData.pressScreenPosition);
    in.world = {world.x, world.y};
    in.pressWorld = {press.x, press.y};
    return in;
}

void StageTouchSensor::Deliver(const StageInput& in) {
    if (receiver_) {
        receiver_(in);
    } else {
        Apply(in);
    }
}

void StageTouchSensor::Apply(const StageInput& in) {
    // Inputs that arrive before SetInput has installed a handler are dropped.
    if (!stageInput_) return;
    switch (in.kind) {
        case StageInputKind::PointerDown:
            stageInput_->PointerDown(in);
            break;
        case StageInputKind::PointerDrag:
            stageInput_->PointerDrag(in);
            break;
        case StageInputKind::PointerUp:
            stageInput_->PointerUp(in);
            break;
        default:
            break;
    }
}

void StageTouchSensor::OnPointerDown(const engine::PointerEvent& eventData) {
    Deliver(ToStageInput(StageInputKind::PointerDown, eventData));
}

void StageTouchSensor::OnDrag(const engine::PointerEvent& eventData) {
    Deliver(ToStageInput(StageInputKind::PointerDrag, eventData));
}

void StageTouchSensor::OnPointerUp(const engine::PointerEvent& eventData) {
    Deliver(ToStageInput(StageInputKind::PointerUp, eventData));
}
