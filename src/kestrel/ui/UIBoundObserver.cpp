/*
 * Polls the rectangle's changed flag, raises the event with two opposite world corners and then
 * clears the flag. Notify called directly raises the event whatever the flag says.
 */
#include "kestrel/ui/UIBoundObserver.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Quillon::Kestrel::Util {

void UIBoundObserver::Start() {
    cmpRect = GetComponent<engine::RectTransform>();
}

void UIBoundObserver::Update() {
    if (!cmpRect) return;
    if (cmpRect->hasChanged()) {
        Notify();
        cmpRect->ClearChanged();
    }
}

void UIBoundObserver::Notify() {
    if (!cmpRect) return;
    corners = cmpRect->GetWorldCorners();
    OnChange.Invoke(corners[0], corners[2]);
}

}  // namespace Quillon::Kestrel::Util
