/*
 * Keeps a flag, the shown sprite and a button's click event in step. Awake and Start both try to
 * subscribe, so a Button added between them is still found, and the guard in Hook prevents a
 * second subscription that would flip the state twice per click.
 */
#include "kestrel/ui/ToggleButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quillon::Kestrel::Util {

void ToggleButton::Awake() {
    ApplySprite();
    Hook();
}

void ToggleButton::Start() {
    // Layouts fill the pictures after the component was added: show the right one now.
    ApplySprite();
    Hook();
}

void ToggleButton::Hook() {
    if (hooked_) return;
    if (auto* b = GetComponent<engine::Button>()) {
        hooked_ = b;
        // The lambda holds a Ref instead of this, so a click arriving after the component is gone
        // does nothing.
        engine::Ref<ToggleButton> self(this);
        b->onClick.Subscribe([self] {
            if (ToggleButton* t = self.Get()) t->OnButtonClick();
        });
    }
}

void ToggleButton::SetIsOn(bool on) {
    state = on;
    ApplySprite();
}

void ToggleButton::ApplySprite() {
    if (image) image->sprite = state ? spriteOn : spriteOff;
}

void ToggleButton::OnButtonClick() {
    state = !state;
    ApplySprite();
    // Raised last, so listeners already see the new state and picture.
    OnToggle.Invoke(state);
}

}  // namespace Quillon::Kestrel::Util
