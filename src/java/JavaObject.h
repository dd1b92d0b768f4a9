#pragma once
// A Java object held by the bridge (a global reference, so any thread may use it), with instance
// calls by name and JNI signature:
//     tool.Call<void>("submitScore", "(Ljava/lang/String;J)V", name, score);
// Arguments: bool, 32- and 64-bit integers, float, double, texts (std::string, const char*,
// std::optional<std::string> where nullopt is null; a null const char* is null too), nullptr and
// Java references. Results: void,
// bool, int32_t, int64_t, float, double, std::string (null gives ""), std::optional<std::string>,
// JavaObject and LocalRef. A Java exception is thrown as JavaException.

#include <array>
#include <string>
#include <utility>

#include "java/JavaCall.h"
#include "java/JavaError.h"
#include "java/JavaRef.h"
#include "java/Jvm.h"

namespace platform::java {

class JavaObject {
  public:
    JavaObject() = default;
    explicit JavaObject(GlobalRef ref) : ref_(std::move(ref)) {}
    // Holds the object that ref (a local or global reference, or null) refers to.
    static JavaObject From(jobject ref) { return JavaObject(GlobalRef(ref)); }

    template <class R = void, class... A>
    R Call(const char* method, const char* signature, const A&... args) const;

    jobject Get() const { return ref_.Get(); }
    explicit operator bool() const { return static_cast<bool>(ref_); }
    // The class's name ("android.os.Bundle"); "" for null.
    std::string ClassName() const;

  private:
    GlobalRef ref_;
};

namespace detail {

template <class R>
R FromResult([[maybe_unused]] JNIEnv* env, Result&& r) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (std::is_same_v<R, bool>) {
        return r.value.z == JNI_TRUE;
    } else if constexpr (std::is_same_v<R, int32_t>) {
        return r.value.i;
    } else if constexpr (std::is_same_v<R, int64_t>) {
        return r.value.j;
    } else if constexpr (std::is_same_v<R, float>) {
        return r.value.f;
    } else if constexpr (std::is_same_v<R, double>) {
        return r.value.d;
    } else if constexpr (std::is_same_v<R, std::string>) {
        return ToStdString(env, r.object.As<jstring>());
    } else if constexpr (std::is_same_v<R, std::optional<std::string>>) {
        if (!r.object) return std::nullopt;
        return ToStdString(env, r.object.As<jstring>());
    } else if constexpr (std::is_same_v<R, LocalRef>) {
        return std::move(r.object);
    } else {
        return JavaObject::From(r.object.Get());
    }
}

template <class R, class... A>
R Call(jobject target, bool isStatic, const char* method, const char* signature, const A&... args) {
    JNIEnv* env = Jvm::Env();
    std::array<Arg, sizeof...(A)> converted{ToArg(env, args)...};
    Result r =
        Invoke(env, target, isStatic, method, signature, ReturnKind<R>(), converted.data(), converted.size());
    return FromResult<R>(env, std::move(r));
}

}  // namespace detail

template <class R, class... A>
R JavaObject::Call(const char* method, const char* signature, const A&... args) const {
    return detail::Call<R>(ref_.Get(), false, method, signature, args...);
}

}  // namespace platform::java
