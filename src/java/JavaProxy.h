#pragma once
// A Java object that implements a Java interface and runs C++ code for its methods, so the native
// half can call back into the game (the game service's listener). It is a java.lang.reflect.Proxy
// whose invocation handler has a native invoke. Calls arrive on whatever Java thread makes them.

#include <jni.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "java/JavaObject.h"
#include "java/JavaRef.h"

namespace platform::java {

struct ProxyCall {
    JNIEnv* env = nullptr;
    std::string method;
    // The call's arguments as the JVM passes them (primitives boxed); valid during the call only.
    std::vector<jobject> args;
};

class JavaProxy {
  public:
    // Returns the method's result as a local reference (null for void methods). A C++ exception
    // thrown here reaches the Java caller as a RuntimeException.
    using Handler = std::function<LocalRef(const ProxyCall&)>;

    // interfaceName: "com.quillon.kestrel.GameCenterListener". Throws JavaException when the
    // interface or the bridge's handler class cannot be found.
    JavaProxy(std::string interfaceName, Handler handler);
    // From here on the proxy answers null; waits for calls still running on other threads.
    ~JavaProxy();
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    const JavaObject& Object() const { return object_; }
    jobject Get() const { return object_.Get(); }
    const std::string& InterfaceName() const { return interfaceName_; }

  private:
    std::string interfaceName_;
    Handler handler_;
    int64_t id_ = 0;
    JavaObject object_;
};

}  // namespace platform::java
