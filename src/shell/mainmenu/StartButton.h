#pragma once
// A key whose caption blinks between two colours, a second each, while it is shown: the item
// selection's Ready key.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

class StartButton : public engine::Component {
  public:
    engine::Text* buttonText_ = nullptr;
    engine::Color buttonTextColorOn_{1, 1, 1, 1};
    engine::Color buttonTextColorOff_{1, 0.86f, 0.35f, 1};

    void Init();
    // (Re)starts the blinking; the item selection calls it each time it opens.
    void StartBlink();
    void SfxNormalButtonSound();

  private:
    engine::Routine SwitchButtonTextColor();

    engine::RoutineHandle blink_;
};
