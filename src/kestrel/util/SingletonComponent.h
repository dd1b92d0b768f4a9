#pragma once
// A component of which the application keeps one live instance, found in the loaded scenes or
// made on demand by Instance. A second one that wakes up destroys itself. Unless its type says
// otherwise (a `static constexpr SingletonComponentAttribute Attribute{false};` member), the
// instance's object survives scene loads.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "kestrel/util/TypeName.h"

namespace Quillon::Kestrel::Util {

class SingletonComponentAttribute {
  public:
    constexpr explicit SingletonComponentAttribute(bool global) : global_(global) {}
    constexpr bool Global() const { return global_; }

  private:
    bool global_;
};

template <class T>
class SingletonComponent : public engine::Component {
  public:
    static T* Instance() {
        if (T* live = _instance.Get()) return live;
        _instance = engine::FindObjectOfType<T>();
        if (T* found = _instance.Get()) return found;
        if (AppQuitting()) {
            engine::Log::Warning("Application Quitting. Singleton instance '" + TypeName<T>() +
                                 "' not created.");
            return nullptr;
        }
        engine::GameObject* holder = engine::GameObject::Create(TypeName<T>());
        if (!holder) return nullptr;
        _instance = holder->AddComponent<T>();
        return _instance.Get();
    }

    static bool AppQuitting() {
        engine::Runtime* rt = engine::Runtime::Current();
        return rt && quitRuntime_ == rt->Id();
    }

  protected:
    // The creation hook: runs when the component is created, before any other code of it.
    void Awake() final { CreateSingleton(); }

    virtual bool CreateSingleton() {
        if (engine::FindObjectsOfType<T>().size() >= 2) {
            engine::GameObject::DestroyImmediate(this);
            return false;
        }
        if constexpr (requires { T::Attribute; }) {
            if (!T::Attribute.Global()) {
                OnAwake();
                return true;
            }
        }
        engine::GameObject::DontDestroyOnLoad(&gameObject());
        OnAwake();
        return true;
    }

    virtual void OnAwake() {}

    // The quit hook; subclasses that need the quit notice override OnQuit.
    void OnApplicationQuit() final {
        if (engine::Runtime* rt = engine::Runtime::Current()) quitRuntime_ = rt->Id();
        OnQuit();
    }
    virtual void OnQuit() {}

  private:
    static inline engine::Ref<T> _instance;
    static inline uint64_t quitRuntime_ = 0;
};

}  // namespace Quillon::Kestrel::Util
