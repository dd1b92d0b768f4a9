#pragma once
// Owners of JNI references. Every reference the bridge receives from the JVM goes into one of these
// at once, so it is released on every path, also when a call throws. The live counts let tests see
// that nothing leaks.

#include <jni.h>

#include <cstdint>

namespace platform::java {

// A local reference of the current thread; released on that thread when the owner ends.
class LocalRef {
  public:
    LocalRef() = default;
    // Takes ownership of a local reference (null is allowed).
    explicit LocalRef(jobject ref);
    ~LocalRef();
    LocalRef(LocalRef&& other) noexcept : ref_(other.ref_) { other.ref_ = nullptr; }
    LocalRef& operator=(LocalRef&& other) noexcept;
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    jobject Get() const { return ref_; }
    template <class T>
    T As() const {
        return static_cast<T>(ref_);
    }
    explicit operator bool() const { return ref_ != nullptr; }
    // Gives the reference up without deleting it (returned to the JVM from a native method).
    jobject Release();
    void Reset();

  private:
    jobject ref_ = nullptr;
};

// A global reference, usable from any thread; copies make references of their own.
class GlobalRef {
  public:
    GlobalRef() = default;
    // A new global reference to the object that ref (of any kind) refers to.
    explicit GlobalRef(jobject ref);
    ~GlobalRef();
    GlobalRef(const GlobalRef& other) : GlobalRef(other.ref_) {}
    GlobalRef& operator=(const GlobalRef& other);
    GlobalRef(GlobalRef&& other) noexcept : ref_(other.ref_) { other.ref_ = nullptr; }
    GlobalRef& operator=(GlobalRef&& other) noexcept;

    jobject Get() const { return ref_; }
    template <class T>
    T As() const {
        return static_cast<T>(ref_);
    }
    explicit operator bool() const { return ref_ != nullptr; }
    void Reset();

  private:
    jobject ref_ = nullptr;
};

// References currently held by owners above, over all threads.
struct RefCounts {
    int64_t local = 0;
    int64_t global = 0;
    bool operator==(const RefCounts&) const = default;
};
RefCounts LiveRefCounts();

}  // namespace platform::java
