/*
 * Turns a method name, a JNI signature and converted arguments into one JNI call. ParseSignature
 * reduces the signature to kind letters, CheckCall compares these with the arguments and the
 * wanted result, and only then does Invoke look up the method and pick the JNI function for the
 * return kind. Mistakes in the calling C++ code end as std::logic_error, while failures raised by
 * Java end as JavaException. Nothing is cached, so each call parses its signature and looks up its
 * method again.
 */
#include "java/JavaCall.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "java/JavaError.h"
#include "java/Jvm.h"

namespace platform::java::detail {
namespace {

[[noreturn]] void Malformed(std::string_view signature) {
    throw std::logic_error("malformed JNI signature \"" + std::string(signature) + "\"");
}

// Reads one type descriptor at signature[i]; returns its kind ('L' for classes and arrays).
char ReadType(std::string_view signature, size_t& i, std::string* descriptor) {
    const size_t start = i;
    while (i < signature.size() && signature[i] == '[') ++i;
    if (i >= signature.size()) Malformed(signature);
    const char c = signature[i];
    if (c == 'L') {
        const size_t end = signature.find(';', i);
        // Refuses a class name with no closing semicolon, and the nameless "L;".
        if (end == std::string_view::npos || end == i + 1) Malformed(signature);
        i = end + 1;
    } else if (std::string_view("ZBCSIJFDV").find(c) != std::string_view::npos) {
        // Void cannot be an array element, so "[V" is refused. A plain V passes here even as a
        // parameter, and CheckCall turns that down.
        if (c == 'V' && i != start) Malformed(signature);
        ++i;
    } else {
        Malformed(signature);
    }
    if (descriptor) *descriptor = std::string(signature.substr(start, i - start));
    // The length tells references from primitives: "[I" spans 2 characters and gives 'L', while
    // "I" spans 1 and keeps its own letter.
    return (i - start > 1) ? 'L' : c;
}

std::string Where(const char* method, const char* signature) {
    return std::string("Java call ") + method + signature;
}

// Compares the count first, so that the loop can index sig.params by argument number.
void CheckCall(const char* method, const char* signature, char returnKind, const Arg* args, size_t count) {
    const ParsedSignature sig = ParseSignature(signature);
    if (sig.params.size() != count) {
        throw std::logic_error(Where(method, signature) + ": " + std::to_string(count) +
                               " argument(s) given, " + std::to_string(sig.params.size()) + " wanted");
    }
    for (size_t k = 0; k < count; ++k) {
        if (sig.params[k] == 'V') Malformed(signature);
        // ToArg makes no byte, char or short kinds, so a signature with a B, C or S parameter is
        // refused here. Integers are not widened either: a 32-bit value does not fit J.
        if (args[k].kind != sig.params[k]) {
            throw std::logic_error(Where(method, signature) + ": argument " + std::to_string(k + 1) +
                                   " is of kind " + args[k].kind + ", the signature wants " + sig.params[k]);
        }
    }
    // A constructor's signature ends in V although the caller receives the new object, so its
    // result is checked by a rule of its own.
    const bool constructor = std::string_view(method) == "<init>";
    // The caller's 'S' means a String read as text, but S in a signature is a Java short.
    // Comparing the whole descriptor keeps "()S" from passing as a text result.
    bool fits = false;
    if (constructor)
        fits = sig.result == 'V' && returnKind == 'L';
    else if (returnKind == 'S')
        fits = sig.resultType == "Ljava/lang/String;";
    else
        fits = sig.result == returnKind;
    if (!fits) {
        throw std::logic_error(Where(method, signature) + ": the result type does not fit the signature");
    }
}

}  // namespace

// For "(Ljava/lang/String;J)V" the params become "LJ", the result 'V' and resultType "V".
ParsedSignature ParseSignature(std::string_view signature) {
    if (signature.empty() || signature.front() != '(') Malformed(signature);
    ParsedSignature parsed;
    size_t i = 1;
    while (i < signature.size() && signature[i] != ')') parsed.params += ReadType(signature, i, nullptr);
    // The loop also stops at the end of the text, which means that the closing parenthesis never
    // came.
    if (i >= signature.size()) Malformed(signature);
    ++i;
    parsed.result = ReadType(signature, i, &parsed.resultType);
    // Exactly one result type may follow the parenthesis, so "()VI" is malformed.
    if (i != signature.size()) Malformed(signature);
    return parsed;
}

Result Invoke(JNIEnv* env, jobject target, bool isStatic, const char* method, const char* signature,
              char returnKind, Arg* args, size_t count) {
    // Comes before the null check, so a wrong signature is reported even when the target is null.
    CheckCall(method, signature, returnKind, args, count);
    if (!target) {
        if (isStatic) throw std::logic_error(Where(method, signature) + " without a class");
        // Raised from C++ without entering the VM, in the form a Java caller would know, because
        // JNI itself does not check for a null target.
        throw JavaException("java.lang.NullPointerException",
                            std::string("call of ") + method + " on a null object");
    }

    LocalRef ownClass;
    jclass cls = nullptr;
    if (isStatic) {
        cls = static_cast<jclass>(target);
    } else {
        // The class reference is local and owned by ownClass, which has to outlive the uses of cls
        // below.
        ownClass = LocalRef(env->GetObjectClass(target));
        cls = ownClass.As<jclass>();
    }
    const bool constructor = std::string_view(method) == "<init>";
    // JNI finds constructors through GetMethodID, although they arrive here with isStatic set and
    // the class as target.
    jmethodID id = (isStatic && !constructor) ? env->GetStaticMethodID(cls, method, signature)
                                              : env->GetMethodID(cls, method, signature);
    // A failed lookup yields a null ID and a pending Java exception; going on to the call with
    // either is not allowed in JNI.
    ThrowIfPending(env);

    std::vector<jvalue> values(count);
    // Copies only the raw values. Strings made for the call stay owned by args, which the caller
    // keeps alive until Invoke returns.
    for (size_t k = 0; k < count; ++k) values[k] = args[k].value;
    const jvalue* v = values.data();

    Result r;
    if (constructor) {
        r.object = LocalRef(env->NewObjectA(cls, id, v));
    } else if (isStatic) {
        switch (returnKind) {
            case 'V':
                env->CallStaticVoidMethodA(cls, id, v);
                break;
            case 'Z':
                r.value.z = env->CallStaticBooleanMethodA(cls, id, v);
                break;
            case 'I':
                r.value.i = env->CallStaticIntMethodA(cls, id, v);
                break;
            case 'J':
                r.value.j = env->CallStaticLongMethodA(cls, id, v);
                break;
            case 'F':
                r.value.f = env->CallStaticFloatMethodA(cls, id, v);
                break;
            case 'D':
                r.value.d = env->CallStaticDoubleMethodA(cls, id, v);
                break;
            // Takes both 'L' and 'S', since a String comes back as an object and is turned into
            // text later by FromResult.
            default:
                r.object = LocalRef(env->CallStaticObjectMethodA(cls, id, v));
                break;
        }
    } else {
        switch (returnKind) {
            case 'V':
                env->CallVoidMethodA(target, id, v);
                break;
            case 'Z':
                r.value.z = env->CallBooleanMethodA(target, id, v);
                break;
            case 'I':
                r.value.i = env->CallIntMethodA(target, id, v);
                break;
            case 'J':
                r.value.j = env->CallLongMethodA(target, id, v);
                break;
            case 'F':
                r.value.f = env->CallFloatMethodA(target, id, v);
                break;
            case 'D':
                r.value.d = env->CallDoubleMethodA(target, id, v);
                break;
            default:
                r.object = LocalRef(env->CallObjectMethodA(target, id, v));
                break;
        }
    }
    // The result means nothing while an exception is pending, so this check comes before the
    // caller can read it.
    ThrowIfPending(env);
    return r;
}

}  // namespace platform::java::detail
