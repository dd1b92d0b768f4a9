#pragma once
// A handle to a Java class by its name ("com.quillon.kestrel.PromotionTool"), with static calls,
// constructors and static fields. The handle is a global reference released when it ends.

#include <string>

#include "java/JavaObject.h"

namespace platform::java {

class JavaClass {
  public:
    // Throws JavaException (NoClassDefFoundError) when the class cannot be found.
    explicit JavaClass(std::string dottedName);

    template <class R = void, class... A>
    R CallStatic(const char* method, const char* signature, const A&... args) const {
        return detail::Call<R>(ref_.Get(), true, method, signature, args...);
    }
    // A new instance through the constructor of that signature ("()V").
    template <class... A>
    JavaObject New(const char* signature, const A&... args) const {
        return detail::Call<JavaObject>(ref_.Get(), true, "<init>", signature, args...);
    }
    // The value of a static field holding an object, for instance "Landroid/app/Activity;".
    JavaObject GetStaticObject(const char* field, const char* signature) const;

    jclass Get() const { return ref_.As<jclass>(); }
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
    GlobalRef ref_;
};

}  // namespace platform::java
