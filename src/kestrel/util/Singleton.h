#pragma once
// Plain lazily created singleton: one instance of T for the whole run, made on first use.
// The double check keeps the common path lock-free; the atomic publishes the instance only
// after its construction is complete.

#include <atomic>
#include <memory>
#include <mutex>

template <class T>
class Singleton {
  public:
    static T& Instance() {
        T* existing = instance_.load(std::memory_order_acquire);
        if (existing) return *existing;
        std::lock_guard lock(lockObj_);
        existing = instance_.load(std::memory_order_relaxed);
        if (!existing) {
            static std::unique_ptr<T> owner;
            owner = std::make_unique<T>();
            existing = owner.get();
            instance_.store(existing, std::memory_order_release);
        }
        return *existing;
    }

  protected:
    Singleton() = default;
    ~Singleton() = default;

  private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::mutex lockObj_;
};
