#pragma once
// The Android activity that hosts the game, which some native calls take as their first argument.
// A host may register itself; otherwise the activity is read from the static field
// "currentActivity" of the host class "com.quillon.torello.TorelloActivity".

#include <jni.h>

#include "java/JavaObject.h"

namespace platform::java {

class AndroidActivity {
  public:
    static constexpr const char* HostClass = "com.quillon.torello.TorelloActivity";
    static constexpr const char* Descriptor = "Landroid/app/Activity;";

    // The activity, or a null object when the host has none; throws JavaException when the host
    // class cannot be found.
    static JavaObject Current();
    // Registers the activity (null forgets it).
    static void SetCurrent(jobject activity);
};

}  // namespace platform::java
