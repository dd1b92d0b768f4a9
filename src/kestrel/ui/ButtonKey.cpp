/*
 * Polls one key in each update and passes its release on to a sibling button, which is looked up
 * again until found, so it may be added after this component.
 */
#include "kestrel/ui/ButtonKey.h"

#include "engine/core/GameObject.h"

namespace Quillon::Kestrel::Util {

void ButtonKey::Awake() {
    button_ = GetComponent<engine::Button>();
    engine::Input::Attach();
}

void ButtonKey::Update() {
    if (!button_) button_ = GetComponent<engine::Button>();
    const bool down = engine::Input::GetKeyDown(keyCode);
    if (down) OnKeyDown();
    if (engine::Input::GetKeyUp(keyCode) && !down) OnKeyUp();
}

void ButtonKey::OnKeyUp() {
    if (button_) button_->Press();
}

}  // namespace Quillon::Kestrel::Util
