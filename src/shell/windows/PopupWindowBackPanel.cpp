#include "shell/windows/PopupWindowBackPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

void PopupWindowBackPanel::CloseWindow() {
    gameObject().SetActive(false);
}

void PopupWindowBackPanel::OnPointerDown(const engine::PointerEvent& e) {
    // The press reaches the backdrop also from the dialog's bare panel above it; only a press on
    // the backdrop itself counts.
    pressedOnSelf_ = engine::EventSystem::RaycastUi(e.screenPosition) == &gameObject();
}

void PopupWindowBackPanel::OnPointerClick(const engine::PointerEvent& e) {
    const bool onSelf = pressedOnSelf_ && engine::EventSystem::RaycastUi(e.screenPosition) == &gameObject();
    pressedOnSelf_ = false;
    if (!onSelf) return;
    const auto handlers = eventHandler_;  // an action may rebuild the list
    for (const auto& h : handlers) {
        if (h) h();
    }
}
