#pragma once
// Base of everything that lives in a scene (objects and components): a life token.
// A `Ref<T>` watches the token, so code that keeps a reference can ask whether its target is still
// alive instead of touching freed memory.

#include <memory>

namespace engine {

class Object {
  public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return life_ != nullptr; }
    std::weak_ptr<char> LifeToken() const { return life_; }

  protected:
    // Called once the engine has torn the object down; every Ref to it reads empty from then on.
    void EndLife() { life_.reset(); }

  private:
    std::shared_ptr<char> life_;
};

// A non-owning reference that knows whether its target is still alive.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target) : ptr_(target) {  // NOLINT: implicit on purpose, like assigning a reference
        if (target) token_ = static_cast<const Object*>(target)->LifeToken();
    }

    T* Get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
