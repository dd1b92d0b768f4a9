/*
 * Finds an object's class name by calling getName on its class through the bridge itself.
 */
#include "java/JavaObject.h"

namespace platform::java {

std::string JavaObject::ClassName() const {
    if (!ref_) return {};
    JNIEnv* env = Jvm::Env();
    LocalRef cls(env->GetObjectClass(ref_.Get()));
    return JavaObject::From(cls.Get()).Call<std::string>("getName", "()Ljava/lang/String;");
}

}  // namespace platform::java
