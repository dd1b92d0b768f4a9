#pragma once
// A button with two states and a picture for each: a click flips the state, shows the matching
// picture and raises OnToggle(state). Setting isOn from code changes the picture only. Subclasses
// (the language and mute buttons) take over OnButtonClick.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Quillon::Kestrel::Util {

using ToggleEvent = engine::Event<bool>;

class ToggleButton : public engine::Component {
  public:
    engine::Image* image = nullptr;
    engine::Sprite spriteOn;
    engine::Sprite spriteOff;
    ToggleEvent OnToggle;

    bool isOn() const { return state; }
    void SetIsOn(bool on);
    void ApplySprite();
    virtual void OnButtonClick();

  protected:
    void Awake() override;
    void Start() override;
    void Hook();

    bool state = false;

  private:
    engine::Button* hooked_ = nullptr;
};

}  // namespace Quillon::Kestrel::Util
