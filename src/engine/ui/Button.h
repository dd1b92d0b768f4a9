#pragma once
// A push button: a click (press and release over it) raises onClick while it is interactable.
//
//   auto* b = obj->AddComponent<engine::Button>();
//   b->onClick.Subscribe([] { Close(); });
//
// Press() raises the click as a tap would, for keys and scripts.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    void OnPointerClick(const PointerEvent& e) override;
    // A tap without a pointer; does nothing when not interactable or not active.
    void Press();
    void Activate() override { Press(); }
};

}  // namespace engine
