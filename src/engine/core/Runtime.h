#pragma once
// The engine's frame loop and registries. One frame:
//   1. advance the clocks;
//   2. run work posted from other threads, then deliver input events, then OnApplicationPause
//      when the application was left or came back since the last frame;
//   3. Start for components that have not started;
//   4. Update for every active and enabled component, in creation order;
// The frame does not walk every component: it keeps, in creation order, the active components that
// have not started and the started ones whose type has an Update of its own (a component whose
// Update is the empty default leaves that list the first time it runs), so a frame's cost follows
// the components that do something. A new phase walks RegisteredComponents() (every component,
// creation order) or keeps a list of its own the same way (ComponentList).
//   5. resume routines whose wait is over;
//   6. destroy what was destroyed during the frame;
//   7. switch scene if one was requested;
//   8. render.
// Tests make a Runtime with a manual clock and call Step(dt_sec); the application uses the real
// clock, or steps by --fixed-dt.

#include <functional>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystems.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;

struct RoutineEntry {
    enum class Wait { None, GameSeconds, RealSeconds, Frame, Until };

    Ref<Component> owner;
    Component* ownerRaw = nullptr;  // for matching only; may be gone
    Routine root;
    std::coroutine_handle<> leaf;
    Wait wait = Wait::None;
    double until = 0.0;
    int64_t registeredFrame = 0;
    std::function<bool()> condition;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Components in creation order, for a frame phase. Removal leaves a hole (the order and the places
// of a walk stay put); Compact drops the holes between frames.
class ComponentList {
  public:
    struct Slot {
        uint64_t seq = 0;
        Component* component = nullptr;
    };
    // Each is a no-op when the component is already in (out of) the list; `member` is the
    // component's own flag for this list.
    void Add(Component* c, uint64_t seq, bool& member);
    void Remove(Component* c, uint64_t seq, bool& member);
    // The first place after the component with `seq` (to go on after the list grew mid-walk).
    size_t After(uint64_t seq) const;
    void Compact();
    void Clear() { slots_.clear(); }

    size_t Size() const { return slots_.size(); }
    const Slot& operator[](size_t i) const { return slots_[i]; }
    // Counts insertions, so a walk knows when the places moved.
    uint64_t Insertions() const { return insertions_; }

  private:
    std::vector<Slot> slots_;
    uint64_t insertions_ = 0;
    size_t holes_ = 0;
};

class Runtime {
  public:
    explicit Runtime(std::unique_ptr<ClockSource> clock = std::make_unique<ManualClock>());
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    // Unique per runtime of the process (tests make many).
    uint64_t Id() const { return id_; }

    // One frame after moving the manual clock by dt_sec (tests, --fixed-dt).
    void Step(double dt_sec);
    // One frame on whatever the clock says now.
    void Frame();

    TimeState& GetTime() { return time_; }
    SceneManager& Scenes() { return scenes_; }
    // The engine state this Runtime owns (core/Subsystems.h), torn down after its scenes.
    Subsystems& Systems() { return systems_; }

    // Any thread: `work` runs on the main thread at the start of the next frame.
    void Post(std::function<void()> work);

    // With timing on, each frame notes when it began (steady clock, seconds), for a frame log.
    void SetFrameTiming(bool on) { timeFrames_ = on; }
    double FrameBegan_sec() const { return frameBegan_sec_; }

    // Frame phases other parts of the engine plug into (input and drawing).
    Event<> inputPhase;
    Event<> renderPhase;

    // Ends the run after the current frame; components hear OnApplicationQuit once.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    void NotifyApplicationQuit();
    bool ApplicationQuitting() const { return quitNotified_; }

    // The application was left (window minimised, hidden or unfocused) or came back; any time on
    // the main thread (the window's events call it). Components hear OnApplicationPause in
    // creation order in the next delivery point of a frame (after input), once per change. While
    // the application is away the game clock and the frame deltas stand still (real time runs on).
    void SetApplicationPaused(bool paused) { pauseRequested_ = paused; }
    bool ApplicationPaused() const { return pauseDelivered_; }

    size_t RoutineCount() const;
    const std::vector<Component*>& RegisteredComponents() const { return components_; }

    // The registered components that are a T (or derive from one), in creation order, with the T
    // each is. The list of a type is made on first asking and kept as components come and go, so
    // asking every frame walks only the components of that type.
    struct TypedComponent {
        Component* component = nullptr;
        void* cast = nullptr;  // the component as a T*
    };
    template <class T>
    const std::vector<TypedComponent>& ComponentsOfType() {
        // Each type asked for has a slot of its own, told once for the whole program: the frame asks
        // for the same few types many times over, and comparing types by name was most of the ask.
        static const size_t slot = NewTypeSlot();
        return TypeListFor(slot, typeid(T), [](Component* c) -> void* { return dynamic_cast<T*>(c); });
    }

    // Used by objects, components and routines.
    void Register(Component* c);
    void Unregister(Component* c);
    // A component became active and enabled (its OnEnable is delivered): it waits for Start, or
    // updates again.
    void Woke(Component* c);
    // Its Update is the empty default: it leaves the update list for good.
    void DropUpdate(Component* c);
    // Components of the two lists (what a frame walks), for tests and benchmarks.
    size_t NotStartedCount() const;
    size_t UpdatingCount() const;
    void QueueDestroy(GameObject* o);
    void QueueDestroy(Component* c);
    void SweepLater(GameObject* o);
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineEntry>& entry);
    void StopRoutinesOf(Component* owner);
    static RoutineEntry* RunningEntry();
    // Tears down every object of a scene (OnDisable, OnDestroy) before it is released.
    void TearDownScene(Scene& scene);
    void TearDownObject(GameObject* o);

  private:
    struct TypeList {
        std::type_index type;
        void* (*cast)(Component*);
        std::vector<TypedComponent> members;
        bool holes = false;
    };
    static size_t NewTypeSlot();
    const std::vector<TypedComponent>& TypeListFor(size_t slot, std::type_index type,
                                                   void* (*cast)(Component*));

    void StartPhase();
    void UpdatePhase();
    void PausePhase();
    void RoutinePhase();
    void DestroyPhase();
    void Resume(const std::shared_ptr<RoutineEntry>& entry);
    static void Finish(RoutineEntry& entry);
    bool WaitOver(const RoutineEntry& e) const;
    void TearDownComponent(Component* c);
    void Compact();

    std::unique_ptr<ClockSource> clock_;
    Subsystems systems_;
    double lastClock_sec_ = 0.0;
    TimeState time_;
    SceneManager scenes_;
    std::vector<Component*> components_;
    bool componentsDirty_ = false;
    uint64_t nextSeq_ = 1;
    ComponentList notStarted_;
    ComponentList updating_;
    std::vector<std::unique_ptr<TypeList>> typeLists_;
    std::vector<TypeList*> typeSlots_;  // by slot; null: not asked for yet
    bool routinesFinished_ = false;
    bool timeFrames_ = false;
    double frameBegan_sec_ = 0.0;
    std::vector<std::shared_ptr<RoutineEntry>> routines_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Ref<GameObject>> sweep_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    bool pauseRequested_ = false;
    bool pauseDelivered_ = false;
    Runtime* previous_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace engine
