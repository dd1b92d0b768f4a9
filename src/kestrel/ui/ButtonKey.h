#pragma once
// A keyboard key that presses the button on the same object: releasing the key (not pressed and
// released in one frame) clicks the button as a tap would.

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"

namespace Quillon::Kestrel::Util {

class ButtonKey : public engine::Component {
  public:
    engine::KeyCode keyCode = engine::Key::None;

    engine::Button* button() const { return button_; }
    void OnKeyDown() {}
    void OnKeyUp();

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Button* button_ = nullptr;
};

}  // namespace Quillon::Kestrel::Util
