#pragma once
// A screen's interest in the back and menu keys: while enabled it is on AndroidButtonListener's
// stack, and the key events reach it when it is the most recently enabled handler.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Quillon::Kestrel::Util {

class AndroidButtonHandler : public engine::Component {
  public:
    engine::Event<> OnBackButton;
    engine::Event<> OnMenuButton;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Quillon::Kestrel::Util
