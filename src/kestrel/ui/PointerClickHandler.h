#pragma once
// Relays a tap on its widget as the onClick event (for widgets that are not buttons).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace Quillon::Kestrel::Util {

class PointerClickHandler : public engine::Component, public engine::IPointerClickHandler {
  public:
    engine::Event<> onClick;
    void OnPointerClick(const engine::PointerEvent&) override { onClick.Invoke(); }
};

}  // namespace Quillon::Kestrel::Util
