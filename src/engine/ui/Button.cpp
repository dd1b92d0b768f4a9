/*
 * Pointer clicks funnel into Press, which raises onClick only while interactable and active.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Press() {
    if (!interactable() || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace engine
