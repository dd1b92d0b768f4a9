/*
 * Polls two keys in each update and forwards a release to the last element of a handler list. The
 * list holds plain pointers and does not own them, so a handler has to be removed before it is
 * destroyed.
 */
#include "kestrel/ui/AndroidButtonListener.h"

#include <algorithm>

#include "engine/ui/Input.h"
#include "kestrel/ui/AndroidButtonHandler.h"

namespace Quillon::Kestrel::Util {

void AndroidButtonListener::OnAwake() {
    engine::Input::Attach();
}

void AndroidButtonListener::Push(AndroidButtonHandler* handler) {
    handlers.push_back(handler);
}

void AndroidButtonListener::Remove(AndroidButtonHandler* handler) {
    // Searches the whole list, since handlers may leave in any order; one that is not listed is
    // ignored.
    auto it = std::find(handlers.begin(), handlers.end(), handler);
    if (it != handlers.end()) handlers.erase(it);
}

AndroidButtonHandler* AndroidButtonListener::GetTopHandler() const {
    return handlers.empty() ? nullptr : handlers.back();
}

void AndroidButtonListener::OnBackButton() {
    if (AndroidButtonHandler* top = GetTopHandler()) top->OnBackButton.Invoke();
}

void AndroidButtonListener::OnMenuButton() {
    if (AndroidButtonHandler* top = GetTopHandler()) top->OnMenuButton.Invoke();
}

void AndroidButtonListener::Update() {
    if (engine::Input::GetKeyUp(engine::Key::Back)) OnBackButton();
    // Looks up the top handler afresh, so it may differ from the one that just got the back key.
    if (engine::Input::GetKeyUp(engine::Key::Menu)) OnMenuButton();
}

}  // namespace Quillon::Kestrel::Util
