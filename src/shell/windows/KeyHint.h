#pragma once
// A one-line hint naming the play keys of the input in use: the keyboard's, or the controller's
// once one was used (and back when a key is pressed). On a touch screen (a phone's browser) it
// names the gestures instead of the keyboard's keys. It sits on the play screen for the player's
// first games, in the options and in the tutorial; the texts come from the text table in the chosen
// language.
//
//   KeyHint* hint = KeyHint::Build(parent, "KeyHint", {680, 40}, {0, 24}, style);

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Input.h"
#include "shell/art/UiKit.h"

class UiTranslator;

class KeyHint : public engine::Component {
  public:
    static constexpr const char* kKeyboardKey = "ui.hint.keyboard";
    static constexpr const char* kGamepadKey = "ui.hint.gamepad";
    static constexpr const char* kTouchKey = "ui.hint.touch";
    // Games after which the play screen stops showing the hint.
    static constexpr int kFirstGames = 3;

    // A label with a KeyHint on it.
    static KeyHint* Build(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                          engine::Vector2 pos, const UiKit::LabelStyle& style);

    // The text key for an input: the controller's or the keyboard's (the pointer's is the keyboard's,
    // as a desktop player has both at hand); on a touch screen the gestures' unless a controller is
    // in use.
    static const char* KeyFor(engine::InputDevice device, bool touchScreen = false);

    UiTranslator* translator_ = nullptr;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Show();
    std::string shown_;
};
