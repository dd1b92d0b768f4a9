/*
 * Tracks whether a component is enabled and passes changes on as paired OnEnable and OnDisable
 * calls, starts and stops its routines through the current Runtime, and hands named messages to
 * registered handlers. Without a current Runtime, routines are neither started nor stopped here,
 * but the enable hooks still run.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !torn_ && gameObject_ && gameObject_->activeInHierarchy();
}

bool Component::IsDestroyed() const {
    return torn_ || destroyPending_ || (gameObject_ && gameObject_->IsDestroyed());
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake or on an inactive object only the flag is stored; no hook runs from here.
    if (torn_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enableDelivered_) {
        // Set before the hook, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enableDelivered_ = true;
        if (Runtime* rt = Runtime::Current()) rt->Woke(this);
        OnEnable();
    } else if (!enabled && enableDelivered_) {
        enableDelivered_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Runtime* rt = Runtime::Current();
    if (!rt || torn_) return {};
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("Routine couldn't be started because the game object '" + gameObject_->name() +
                   "' is inactive");
        return {};
    }
    return rt->Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (auto entry = handle.Entry()) {
        if (Runtime* rt = Runtime::Current()) rt->Stop(entry);
    }
    handle.Reset();
}

void Component::StopAllRoutines() {
    if (Runtime* rt = Runtime::Current()) rt->StopRoutinesOf(this);
}

void Component::RegisterMessage(std::string method, std::function<void(const std::string&)> handler) {
    messages_.emplace_back(std::move(method), std::move(handler));
}

bool Component::ReceiveMessage(std::string_view method, const std::string& text) {
    bool taken = false;
    // A copy, because a handler may call RegisterMessage, and the growing vector would invalidate
    // the loop.
    const auto handlers = messages_;
    for (const auto& [m, handler] : handlers) {
        if (m == method) {
            handler(text);
            taken = true;
        }
    }
    return taken;
}

}  // namespace engine
