#pragma once
// The engine's state that outlives a frame (input, pointer and focus, window events, fonts, texture
// budgets, ...) has one owner: the Runtime. Each piece is a subsystem, a class of its own derived
// from engine::Subsystem, made the first time it is asked for (or installed by the application at
// start-up, which fixes the order) and torn down in the reverse order when its Runtime goes, after
// the Runtime's scenes. A test's fresh Runtime therefore starts with fresh subsystems, and nothing
// of one Runtime leaks into the next.
//
//   struct InputState : engine::Subsystem { ... };
//   InputState& s = runtime.Systems().Get<InputState>();     // made on first use
//   InputState* s = engine::Subsystems::Find<InputState>();   // the current Runtime's, or null
//
// A subsystem that holds a device or a thread releases it in its destructor; Shutdown() runs for
// every subsystem first (reverse order), before any is destroyed, for those that must stop talking
// to the others before they go.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Subsystem {
  public:
    virtual ~Subsystem() = default;
    // Called in reverse start order on every subsystem before any is destroyed.
    virtual void Shutdown() {}
};

class Subsystems {
  public:
    Subsystems() = default;
    ~Subsystems() { ShutdownAll(); }
    Subsystems(const Subsystems&) = delete;
    Subsystems& operator=(const Subsystems&) = delete;

    // The subsystem of type T, made (with its default constructor) on first use.
    template <class T>
    T& Get() {
        if (T* found = Lookup<T>()) return *found;
        return Install<T>();
    }
    // Makes T with these arguments; it must not exist yet (the application's ordered start).
    template <class T, class... Args>
    T& Install(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *made;
        entries_.push_back({std::type_index(typeid(T)), std::move(made)});
        return ref;
    }
    template <class T>
    T* Lookup() const {
        for (const auto& e : entries_)
            if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.subsystem.get());
        return nullptr;
    }
    // The current Runtime's subsystem T, or null without a Runtime or before T was made.
    template <class T>
    static T* Find() {
        Subsystems* current = OfCurrentRuntime();
        return current ? current->Lookup<T>() : nullptr;
    }
    // The current Runtime's subsystem T, made on first use; null without a Runtime.
    template <class T>
    static T* Current() {
        Subsystems* current = OfCurrentRuntime();
        return current ? &current->Get<T>() : nullptr;
    }

    // Shutdown on each in reverse start order, then destroys them in the same order.
    void ShutdownAll();
    size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<Subsystem> subsystem;
    };
    static Subsystems* OfCurrentRuntime();
    std::vector<Entry> entries_;
};

}  // namespace engine
