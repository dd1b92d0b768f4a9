#include "kestrel/ui/AndroidButtonHandler.h"

#include "kestrel/ui/AndroidButtonListener.h"

namespace Quillon::Kestrel::Util {

void AndroidButtonHandler::OnEnable() {
    if (AndroidButtonListener* listener = AndroidButtonListener::Instance()) listener->Push(this);
}

void AndroidButtonHandler::OnDisable() {
    // While the application quits the listener may be gone already: nothing to unregister from,
    // and no new listener is made for it.
    engine::Runtime* rt = engine::Runtime::Current();
    if (AndroidButtonListener::AppQuitting() || (rt && rt->ApplicationQuitting())) return;
    if (auto* listener = engine::FindObjectOfType<AndroidButtonListener>(true)) listener->Remove(this);
}

}  // namespace Quillon::Kestrel::Util
