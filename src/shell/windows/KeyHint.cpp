/*
 * Keeps a label's text key in step with the input device last used. Build creates the label and
 * its translator, and Show, run on enabling and on each update, picks the key again through
 * KeyFor.
 */
#include "shell/windows/KeyHint.h"

#include "data/UiTranslator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

KeyHint* KeyHint::Build(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                        engine::Vector2 pos, const UiKit::LabelStyle& style) {
    engine::Text* label = UiKit::Label(parent, name, size, pos, style,
                                       KeyFor(engine::Input::LastDevice(), engine::TouchScreenFirst()));
    label->raycastTarget = false;
    auto* hint = label->gameObject().AddComponent<KeyHint>();
    hint->translator_ = label->GetComponent<UiTranslator>();
    hint->Show();
    return hint;
}

const char* KeyHint::KeyFor(engine::InputDevice device, bool touchScreen) {
    // A controller in use wins even on a touch screen.
    if (device == engine::InputDevice::Gamepad) return kGamepadKey;
    return touchScreen ? kTouchKey : kKeyboardKey;
}

void KeyHint::OnEnable() {
    Show();
}

void KeyHint::Update() {
    Show();
}

void KeyHint::Show() {
    if (!translator_) return;
    const char* key = KeyFor(engine::Input::LastDevice(), engine::TouchScreenFirst());
    // Both are compared, so a key changed on the translator from elsewhere is put back, while an
    // unchanged one is not translated again.
    if (shown_ == key && translator_->keyString_ == key) return;
    shown_ = key;
    translator_->SetKey(key);
}
