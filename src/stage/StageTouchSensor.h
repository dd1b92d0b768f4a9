#pragma once
// The play area's receiver of pointer events (press, drag, release): it hands each one, unchanged,
// to the handler of the current input mode.

#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "stage/IStageInput.h"

class StageTouchSensor : public engine::Component, public engine::IPointerHandler {
  public:
    // The stage hands it the handler of its input mode (GameStageManager::MakeInput).
    void SetInput(std::unique_ptr<IStageInput> input) { stageInput_ = std::move(input); }

    void OnPointerDown(const engine::PointerEvent& eventData) override;
    void OnDrag(const engine::PointerEvent& eventData) override;
    void OnPointerUp(const engine::PointerEvent& eventData) override;

    IStageInput* stageInput() const { return stageInput_.get(); }

  private:
    std::unique_ptr<IStageInput> stageInput_;
};
