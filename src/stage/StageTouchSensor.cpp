#include "stage/StageTouchSensor.h"

#include "engine/render/Camera.h"

engine::Vector3 IStageInput::ScreenToWorld(engine::Vector2 screen_px) {
    const engine::Camera* cam = engine::Camera::main();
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

void StageTouchSensor::OnPointerDown(const engine::PointerEvent& eventData) {
    if (stageInput_) stageInput_->PointerDown(eventData);
}

void StageTouchSensor::OnDrag(const engine::PointerEvent& eventData) {
    if (stageInput_) stageInput_->PointerDrag(eventData);
}

void StageTouchSensor::OnPointerUp(const engine::PointerEvent& eventData) {
    if (stageInput_) stageInput_->PointerUp(eventData);
}
