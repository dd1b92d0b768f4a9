#pragma once
// The Java virtual machine the bridge talks to. On a phone the host hands its VM over (Adopt, from
// JNI_OnLoad); on the desktop and in tests the bridge starts one in this process from the JDK's
// libjvm, loaded at run time so that a game without the Android family never needs a JDK.

#include <jni.h>

#include <string>
#include <vector>

#include "java/JavaRef.h"

namespace platform::java {

struct JvmOptions {
    // Folders and jars the classes come from.
    std::vector<std::string> classPath;
    // Further options as the java launcher takes them ("-Xcheck:jni", "-Xmx64m").
    std::vector<std::string> options;
    // libjvm.so to load; empty: TORELLO_LIBJVM, the build's JDK, then $JAVA_HOME/lib/server.
    std::string library;
};

class Jvm {
  public:
    // Starts the VM, or joins the one already running in this process (its class path then stays
    // as it is). False, with a log line, when libjvm cannot be loaded or the VM refuses to start.
    static bool Start(const JvmOptions& options);
    // Uses a VM that the host created.
    static void Adopt(JavaVM* vm);
    static bool IsRunning();

    // The current thread's environment. A thread that is not yet known to the VM is attached, and
    // detached again when it ends. When no VM runs yet, one is started with DefaultOptions().
    // Throws JavaException when there is no VM to be had.
    static JNIEnv* Env();

    // The bridge's own classes, the build's class path and TORELLO_JAVA_CLASS_PATH (':'-separated).
    static JvmOptions DefaultOptions();

    // On a phone, classes of the app are not visible to FindClass on threads the native side
    // attached; the host registers its class loader here and the bridge loads classes through it.
    static void SetClassLoader(jobject loader);
    // The class of that name ("com.quillon.kestrel.GameCenter"); throws JavaException when missing.
    static LocalRef FindClass(JNIEnv* env, const std::string& dottedName);
};

namespace detail {
// The current thread's environment, attaching it if needed; null when no VM runs. Never throws
// (reference owners release through it in their destructors).
JNIEnv* EnvOrNull() noexcept;
}  // namespace detail

// Throws the pending Java exception of this thread, if any, as a JavaException (and clears it).
void ThrowIfPending(JNIEnv* env);

}  // namespace platform::java
