#pragma once
// The play area's receiver of pointer events (press, drag, release): it turns each one into the
// stage's input (the pointer and its press in the stage's world) and hands it to the stage's input
// boundary, which applies it through the handler of the current input mode.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "stage/IStageInput.h"

class StageTouchSensor : public engine::Component, public engine::IPointerHandler {
  public:
    // The stage hands it the handler of its input mode (GameStageManager::MakeInput).
    void SetInput(std::unique_ptr<IStageInput> input) { stageInput_ = std::move(input); }
    // The stage's input boundary (GameStageManager::ReceiveInput); without one the handler takes
    // the inputs at once.
    void SetReceiver(std::function<void(const StageInput&)> receiver) { receiver_ = std::move(receiver); }

    void OnPointerDown(const engine::PointerEvent& eventData) override;
    void OnDrag(const engine::PointerEvent& eventData) override;
    void OnPointerUp(const engine::PointerEvent& eventData) override;

    IStageInput* stageInput() const { return stageInput_.get(); }
    // Hands a pointer input to the current mode's handler (the stage's boundary calls this).
    void Apply(const StageInput& in);
    static StageInput ToStageInput(StageInputKind kind, const engine::PointerEvent& eventData);

  private:
    void Deliver(const StageInput& in);

    std::unique_ptr<IStageInput> stageInput_;
    std::function<void(const StageInput&)> receiver_;
};
