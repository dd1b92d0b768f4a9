#include "stage/StageTouchSensor.h"

#include "stage/GameStageManager.h"

void StageTouchSensor::Init() {
    if (owner_) stageInput_ = CreateInput(owner_->inputType());
}

void StageTouchSensor::ChangeInputType(InputType inType) { stageInput_ = CreateInput(inType); }

std::unique_ptr<IStageInput> StageTouchSensor::CreateInput(InputType inType) const {
    switch (inType) {
        case InputType::Swipe: return std::make_unique<GameStageManager::StageInputSwipe>(owner_);
        case InputType::Touch: return std::make_unique<GameStageManager::StageInputTouch>(owner_);
    }
    return nullptr;
}

void StageTouchSensor::OnPointerDown(const StagePointerEvent& eventData) {
    if (stageInput_) stageInput_->PointerDown(eventData);
}

void StageTouchSensor::OnDrag(const StagePointerEvent& eventData) {
    if (stageInput_) stageInput_->PointerDrag(eventData);
}

void StageTouchSensor::OnPointerUp(const StagePointerEvent& eventData) {
    if (stageInput_) stageInput_->PointerUp(eventData);
}
