/*
 * Counts and frees JNI references on behalf of their owners. A count rises when an owner takes a
 * non-null reference and falls on Reset or Release. Both destructors go through Reset, which asks
 * for the current thread's environment itself, so owners need not carry one.
 */
#include "java/JavaRef.h"

#include <atomic>

#include "java/Jvm.h"

namespace platform::java {
namespace {

// Moves leave the counts alone, since the reference only changes its owner.
std::atomic<int64_t> liveLocal{0};
std::atomic<int64_t> liveGlobal{0};

}  // namespace

LocalRef::LocalRef(jobject ref) : ref_(ref) {
    if (ref_) ++liveLocal;
}

LocalRef::~LocalRef() {
    Reset();
}

LocalRef& LocalRef::operator=(LocalRef&& other) noexcept {
    if (this != &other) {
        Reset();
        ref_ = other.ref_;
        other.ref_ = nullptr;
    }
    return *this;
}

jobject LocalRef::Release() {
    jobject ref = ref_;
    if (ref) --liveLocal;
    ref_ = nullptr;
    return ref;
}

void LocalRef::Reset() {
    if (!ref_) return;
    // Without an environment the reference cannot be deleted, but the owner is still emptied and
    // the count lowered.
    if (JNIEnv* env = detail::EnvOrNull()) env->DeleteLocalRef(ref_);
    ref_ = nullptr;
    --liveLocal;
}

GlobalRef::GlobalRef(jobject ref) {
    if (!ref) return;
    JNIEnv* env = detail::EnvOrNull();
    if (!env) return;
    ref_ = env->NewGlobalRef(ref);
    if (ref_) ++liveGlobal;
}

GlobalRef::~GlobalRef() {
    Reset();
}

GlobalRef& GlobalRef::operator=(const GlobalRef& other) {
    if (this != &other) {
        // The copy is made first, so the old reference is dropped only once the new one exists.
        GlobalRef copy(other);
        *this = std::move(copy);
    }
    return *this;
}

GlobalRef& GlobalRef::operator=(GlobalRef&& other) noexcept {
    if (this != &other) {
        Reset();
        ref_ = other.ref_;
        other.ref_ = nullptr;
    }
    return *this;
}

void GlobalRef::Reset() {
    if (!ref_) return;
    if (JNIEnv* env = detail::EnvOrNull()) env->DeleteGlobalRef(ref_);
    ref_ = nullptr;
    --liveGlobal;
}

RefCounts LiveRefCounts() {
    return RefCounts{liveLocal.load(), liveGlobal.load()};
}

}  // namespace platform::java
