/*
 * Resolves a class by name once, on construction, and keeps it as a global reference that later
 * calls and field reads use.
 */
#include "java/JavaClass.h"

#include <stdexcept>

namespace platform::java {

JavaClass::JavaClass(std::string dottedName) : name_(std::move(dottedName)) {
    JNIEnv* env = Jvm::Env();
    // Uses name_, because dottedName has already been moved from.
    LocalRef found = Jvm::FindClass(env, name_);
    ref_ = GlobalRef(found.Get());
}

JavaObject JavaClass::GetStaticObject(const char* field, const char* signature) const {
    // GetStaticObjectField reads references only, so a primitive descriptor such as "I" is refused
    // before JNI is asked.
    if (signature[0] != 'L' && signature[0] != '[') {
        throw std::logic_error(std::string("static field ") + field + " of " + name_ + " holds no object");
    }
    JNIEnv* env = Jvm::Env();
    jfieldID id = env->GetStaticFieldID(Get(), field, signature);
    ThrowIfPending(env);
    LocalRef value(env->GetStaticObjectField(Get(), id));
    ThrowIfPending(env);
    return JavaObject::From(value.Get());
}

}  // namespace platform::java
