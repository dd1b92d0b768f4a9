#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyLook();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyLook();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!interactable_) return;
    pressed_ = true;
    ApplyLook();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

void Selectable::ApplyLook() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    Graphic* g = targetGraphic;
    if (g) g->SetTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
    Transform& t = g ? g->transform() : transform();
    if (pressed_ && !scaled_) {
        restScale_ = t.LocalScale();
        t.SetLocalScale(restScale_ * pressedScale);
        scaled_ = true;
    } else if (!pressed_ && scaled_) {
        t.SetLocalScale(restScale_);
        scaled_ = false;
    }
}

}  // namespace engine
