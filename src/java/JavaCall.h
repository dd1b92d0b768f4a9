#pragma once
// The machinery under JavaObject::Call and JavaClass::CallStatic: C++ values become JNI arguments,
// the signature is checked against them before the VM sees the call (a mismatch would otherwise
// corrupt the VM), and a Java exception comes back as a JavaException.

#include <jni.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "java/JavaRef.h"
#include "java/JavaString.h"

namespace platform::java {

class JavaObject;

namespace detail {

// One argument in the form JNI takes it; a text argument owns the Java string made for it.
struct Arg {
    jvalue value{};
    char kind = 'L';  // 'Z', 'I', 'J', 'F', 'D', or 'L' for any reference
    LocalRef owned;
};

template <class T>
concept HoldsJavaRef = requires(const T& t) {
    { t.Get() } -> std::convertible_to<jobject>;
};

template <class T>
Arg ToArg(JNIEnv* env, const T& v) {
    using U = std::remove_cvref_t<T>;
    Arg a;
    if constexpr (std::is_same_v<U, bool>) {
        a.kind = 'Z';
        a.value.z = v ? JNI_TRUE : JNI_FALSE;
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 4) {
        a.kind = 'I';
        a.value.i = static_cast<jint>(v);
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> && sizeof(U) == 8) {
        a.kind = 'J';
        a.value.j = static_cast<jlong>(v);
    } else if constexpr (std::is_same_v<U, float>) {
        a.kind = 'F';
        a.value.f = v;
    } else if constexpr (std::is_same_v<U, double>) {
        a.kind = 'D';
        a.value.d = v;
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        a.value.l = nullptr;
    } else if constexpr (std::is_same_v<U, std::optional<std::string>>) {
        if (v) {
            a.owned = NewJavaString(env, *v);
            a.value.l = a.owned.Get();
        }
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        if (v) {
            a.owned = NewJavaString(env, std::string_view(v));
            a.value.l = a.owned.Get();
        }
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        a.owned = NewJavaString(env, std::string_view(v));
        a.value.l = a.owned.Get();
    } else if constexpr (std::is_convertible_v<U, jobject>) {
        a.value.l = v;
    } else if constexpr (HoldsJavaRef<U>) {
        a.value.l = v.Get();
    } else {
        static_assert(sizeof(U) == 0, "no Java form for this argument type");
    }
    return a;
}

// What a call returns, before it is turned into the caller's type.
struct Result {
    jvalue value{};
    LocalRef object;
};

// The return kinds: JNI's letters, plus 'S' for a java.lang.String read as text.
template <class R>
constexpr char ReturnKind() {
    if constexpr (std::is_void_v<R>)
        return 'V';
    else if constexpr (std::is_same_v<R, bool>)
        return 'Z';
    else if constexpr (std::is_same_v<R, int32_t>)
        return 'I';
    else if constexpr (std::is_same_v<R, int64_t>)
        return 'J';
    else if constexpr (std::is_same_v<R, float>)
        return 'F';
    else if constexpr (std::is_same_v<R, double>)
        return 'D';
    else if constexpr (std::is_same_v<R, std::string> || std::is_same_v<R, std::optional<std::string>>)
        return 'S';
    else if constexpr (std::is_same_v<R, LocalRef> || std::is_same_v<R, JavaObject>)
        return 'L';
    else
        static_assert(sizeof(R) == 0, "no C++ form for this result type");
}

// target is the object for an instance call, the class for a static one, and the class for a
// constructor (method "<init>"). Throws std::logic_error when the signature does not fit the
// arguments or the result, JavaException when the VM raises an exception.
Result Invoke(JNIEnv* env, jobject target, bool isStatic, const char* method, const char* signature,
              char returnKind, Arg* args, size_t count);

// The kinds of a signature's parameters and of its result, as Arg and ReturnKind spell them;
// std::logic_error when the signature is malformed.
struct ParsedSignature {
    std::string params;
    char result = 'V';
    std::string resultType;  // the result's descriptor ("Ljava/lang/String;")
};
ParsedSignature ParseSignature(std::string_view signature);

}  // namespace detail
}  // namespace platform::java
