/*
 * Keeps one activity reference behind a mutex: SetCurrent replaces it, and Current returns it or,
 * when none is held, reads the host class's static field.
 */
#include "java/AndroidActivity.h"

#include <mutex>

#include "java/JavaClass.h"

namespace platform::java {
namespace {

struct Registered {
    std::mutex mutex;
    JavaObject activity;
};

Registered& TheRegistered() {
    static Registered* registered = new Registered;  // holds a global reference for the whole run
    return *registered;
}

}  // namespace

JavaObject AndroidActivity::Current() {
    {
        Registered& r = TheRegistered();
        std::lock_guard lock(r.mutex);
        if (r.activity) return r.activity;
    }
    // Runs with the lock released, and the result is not stored, so the next call without a
    // registered activity reads the field again.
    return JavaClass(HostClass).GetStaticObject("currentActivity", Descriptor);
}

void AndroidActivity::SetCurrent(jobject activity) {
    Registered& r = TheRegistered();
    std::lock_guard lock(r.mutex);
    r.activity = JavaObject::From(activity);
}

}  // namespace platform::java
