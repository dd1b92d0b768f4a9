/*
 * Drives the game frame by frame: Frame reads the clock, runs posted work and input, then starts,
 * updates, resumes routines, destroys, switches scenes, compacts and renders. Register numbers
 * components in creation order; Woke queues them for StartPhase, which hands them on to
 * UpdatePhase. Removing a component from a list only blanks its slot, so loops by index stay valid
 * until the holes are closed later. A routine's entry records what it waits for, and RoutinePhase
 * resumes those whose wait is over.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

Runtime* g_current = nullptr;
// The entry whose routine is running on this thread, set and restored by Resume.
thread_local RoutineEntry* t_runningEntry = nullptr;

// Summed frame times can fall just short of a wait's end: at 0.2999999 a wait until 0.3 counts as
// over.
constexpr double kWaitEpsilon_sec = 1e-6;

int64_t SystemUptimeMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Runtime::Runtime(std::unique_ptr<ClockSource> clock) : clock_(std::move(clock)), previous_(g_current) {
#if defined(__GLIBC__)
    // The few helper threads (painting the art, writing screenshots, sound) allocate from the main
    // thread's heap: an arena of their own each would keep what they freed, tens of MB in all.
    static const bool oneArena = mallopt(M_ARENA_MAX, 1) == 1;
    (void)oneArena;
    // Pictures (hundreds of kB to a screen's 3.7 MB each) stay in blocks of their own, given back
    // when they go: once the C library raised the bar after the first freed one, later pictures
    // came from the heap and left holes in it (a peak some 4 MB higher in every other run).
    static const bool ownBlocks = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    (void)ownBlocks;
#endif
    if (!clock_) clock_ = std::make_unique<ManualClock>();
    // Read here so that the first frame measures from construction, not from the clock's zero.
    lastClock_sec_ = clock_->NowSeconds();
    time_.tickBase_ms = SystemUptimeMs();
    static uint64_t nextId = 1;
    id_ = nextId++;
    // Runtimes nest: the destructor puts the previous one back, so they must end in reverse order
    // of creation.
    g_current = this;
}

Runtime::~Runtime() {
    if (Scene* active = scenes_.ActiveScene()) TearDownScene(*active);
    TearDownScene(scenes_.KeptScene());
    // A shared_ptr taken from a RoutineHandle can outlive the list, so its entry must already read
    // as finished.
    for (auto& e : routines_) e->finished = true;
    routines_.clear();
    notStarted_.Clear();
    updating_.Clear();
    scenes_.active_.reset();
    scenes_.kept_->roots_.clear();
    // The subsystems go last, while this is still the current Runtime, in reverse start order.
    systems_.ShutdownAll();
    g_current = previous_;
}

Runtime* Runtime::Current() {
    return g_current;
}

void Subsystems::ShutdownAll() {
    // Every subsystem is shut down, newest first, before the first one is destroyed.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->subsystem->Shutdown();
    // Destroyed one by one from the last, so a subsystem may still ask for an older one as it goes.
    while (!entries_.empty()) {
        // Taken out of the list before it is destroyed, so its destructor no longer finds its own
        // entry there.
        std::unique_ptr<Subsystem> last = std::move(entries_.back().subsystem);
        entries_.pop_back();
        last.reset();
    }
}

Subsystems* Subsystems::OfCurrentRuntime() {
    return g_current ? &g_current->Systems() : nullptr;
}

RoutineEntry* Runtime::RunningEntry() {
    return t_runningEntry;
}

void Runtime::Step(double dt_sec) {
    // Only a ManualClock obeys dt_sec; with another clock the frame takes whatever time that clock
    // shows.
    if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->Advance(dt_sec);
    Frame();
}

void Runtime::Frame() {
    if (timeFrames_) {
        using namespace std::chrono;
        frameBegan_sec_ = duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    const double now = clock_->NowSeconds();
    // A clock that steps back counts as no time passed.
    const double real = std::max(0.0, now - lastClock_sec_);
    lastClock_sec_ = now;
    time_.frameCount++;
    // Real time advances even while paused, so real-seconds waits keep running then.
    time_.realTime_sec += real;
    // While the application is away nothing timed by the game moves.
    const double moved = pauseDelivered_ ? 0.0 : real;
    time_.unscaledDelta_sec = static_cast<float>(moved);
    // The cap applies before the time scale: with a maximum of 0.1 and a scale of 2, a 0.5 s frame
    // gives a delta of 0.2, while unscaledDelta_sec keeps 0.5.
    const double clamped = std::min(moved, static_cast<double>(time_.maximumDelta_sec));
    time_.deltaTime_sec = static_cast<float>(clamped * time_.timeScale);
    time_.gameTime_sec += clamped * time_.timeScale;

    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postMutex_);
        // Swapped out under the lock and run without it, so work may call Post without a deadlock;
        // what it posts runs next frame.
        work.swap(posted_);
    }
    for (auto& w : work) w();
    inputPhase.Invoke();
    PausePhase();

    StartPhase();
    UpdatePhase();
    RoutinePhase();
    DestroyPhase();
    scenes_.SwitchIfRequested();
    // Follows the phases that walk the lists by index, since closing holes moves the slots.
    Compact();
    renderPhase.Invoke();
}

void Runtime::Post(std::function<void()> work) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(work));
}

void Runtime::Quit() {
    quitRequested_ = true;
}

void Runtime::NotifyApplicationQuit() {
    if (quitNotified_) return;
    quitNotified_ = true;
    // Components registered by a hook during this loop are not told; the second bound guards
    // against a list that shrank.
    const size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->torn_ && c->awoken_) c->OnApplicationQuit();
    }
}

void Runtime::PausePhase() {
    // Only the latest request counts: a pause and a resume between two frames cancel out and no
    // hook is called.
    if (pauseRequested_ == pauseDelivered_) return;
    pauseDelivered_ = pauseRequested_;
    const bool paused = pauseDelivered_;
    const size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->torn_ && c->awoken_ && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

// The list stays sorted by seq, and `member` is the component's own flag for being in it, so a
// second Add does nothing. The newest component is appended; an older one is inserted at its
// place, which shifts later slots, and the insertion count lets a running loop notice.
void ComponentList::Add(Component* c, uint64_t seq, bool& member) {
    if (member) return;
    member = true;
    ++insertions_;
    if (slots_.empty() || slots_.back().seq < seq) {
        slots_.push_back({seq, c});
        return;
    }
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(After(seq)), Slot{seq, c});
}

void ComponentList::Remove(Component* c, uint64_t seq, bool& member) {
    if (!member) return;
    member = false;
    auto it = std::lower_bound(slots_.begin(), slots_.end(), seq,
                               [](const Slot& s, uint64_t v) { return s.seq < v; });
    // A component removed and added again before Compact leaves a hole with the same seq, so equal
    // slots are searched for the one still holding it.
    for (; it != slots_.end() && it->seq == seq; ++it) {
        if (it->component == c) {
            it->component = nullptr;
            ++holes_;
            return;
        }
    }
}

// Index of the first slot with a greater seq: in 2, 5, 9, After(5) is 2.
size_t ComponentList::After(uint64_t seq) const {
    auto it = std::upper_bound(slots_.begin(), slots_.end(), seq,
                               [](uint64_t v, const Slot& s) { return v < s.seq; });
    return static_cast<size_t>(it - slots_.begin());
}

void ComponentList::Compact() {
    if (holes_ == 0) return;
    holes_ = 0;
    std::erase_if(slots_, [](const Slot& s) { return s.component == nullptr; });
}

// Sorts an awake component into the list it needs: waiting for Start, or already started and due
// for updates.
void Runtime::Woke(Component* c) {
    if (c->torn_) return;
    if (!c->started_) {
        notStarted_.Add(c, c->seq_, c->inNotStarted_);
    } else if (!c->noUpdate_) {
        updating_.Add(c, c->seq_, c->inUpdating_);
    }
}

void Runtime::DropUpdate(Component* c) {
    updating_.Remove(c, c->seq_, c->inUpdating_);
}

size_t Runtime::NotStartedCount() const {
    size_t n = 0;
    for (size_t i = 0; i < notStarted_.Size(); ++i) n += notStarted_[i].component ? 1 : 0;
    return n;
}

size_t Runtime::UpdatingCount() const {
    size_t n = 0;
    for (size_t i = 0; i < updating_.Size(); ++i) n += updating_[i].component ? 1 : 0;
    return n;
}

// Components that existed when the phase began start in creation order; one that becomes active
// during an earlier one's Start starts in the same phase, one before it next frame.
void Runtime::StartPhase() {
    // Components created during the phase get numbers from this limit up; as the list is sorted,
    // the first of them ends the loop.
    const uint64_t limit = nextSeq_;
    for (size_t i = 0; i < notStarted_.Size(); ++i) {
        // A copy, because Start may insert into the list and move its storage.
        const ComponentList::Slot slot = notStarted_[i];
        if (slot.seq >= limit) break;
        Component* c = slot.component;
        if (!c) continue;
        notStarted_.Remove(c, slot.seq, c->inNotStarted_);
        // An inactive one comes back when its OnEnable is delivered.
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        // Set before Start, so that being disabled and enabled again inside it leads Woke to the
        // update list rather than to a second Start.
        c->started_ = true;
        if (!c->noUpdate_) updating_.Add(c, c->seq_, c->inUpdating_);
        const uint64_t insertions = notStarted_.Insertions();
        c->Start();
        // The emptied slot keeps its seq, so After is at least 1 and the subtraction cannot wrap;
        // the loop's increment then lands on the next component.
        if (notStarted_.Insertions() != insertions) i = notStarted_.After(slot.seq) - 1;
    }
}

void Runtime::UpdatePhase() {
    for (size_t i = 0; i < updating_.Size(); ++i) {
        const ComponentList::Slot slot = updating_[i];
        Component* c = slot.component;
        if (!c) continue;
        if (!c->IsActiveAndEnabled()) {
            // It comes back when its OnEnable is delivered.
            updating_.Remove(c, slot.seq, c->inUpdating_);
            continue;
        }
        const uint64_t insertions = updating_.Insertions();
        c->Update();
        // Tested again because the flag may have been set during the call; while it is set, Woke
        // does not add the component back.
        if (c->noUpdate_) updating_.Remove(c, slot.seq, c->inUpdating_);
        // If component 5 in 2, 5, 9 wakes 3, the list becomes 2, 3, 5, 9. Continuing at index 2
        // would update 5 twice; After(5) is 3, so 9 comes next and 3 waits a frame.
        if (updating_.Insertions() != insertions) i = updating_.After(slot.seq) - 1;
    }
}

bool Runtime::WaitOver(const RoutineEntry& e) const {
    // A wait never ends in the frame that registered it, so even a wait of 0 seconds lasts until
    // the next one.
    if (time_.frameCount <= e.registeredFrame) return false;
    switch (e.wait) {
        case RoutineEntry::Wait::GameSeconds:
            return time_.gameTime_sec + kWaitEpsilon_sec >= e.until;
        case RoutineEntry::Wait::RealSeconds:
            return time_.realTime_sec + kWaitEpsilon_sec >= e.until;
        case RoutineEntry::Wait::Frame:
            return true;
        case RoutineEntry::Wait::Until:
            return !e.condition || e.condition();
        case RoutineEntry::Wait::None:
            return false;
    }
    return false;
}

void Runtime::RoutinePhase() {
    // Routines started during this phase took their first step in Start and are left for the next
    // frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        const RoutineEntry& entry = *routines_[i];
        if (entry.finished || entry.running || !WaitOver(entry)) continue;
        std::shared_ptr<RoutineEntry> e = routines_[i];  // held while it runs: the list may grow
        Resume(e);
    }
}

// Must not be called while the routine runs, since clearing root destroys its coroutine frame and
// locals. The finished flag is set first, so a nested or repeated call returns early and the
// owner's count drops only once.
void Runtime::Finish(RoutineEntry& e) {
    if (e.finished) return;
    e.finished = true;
    e.condition = nullptr;
    e.root = Routine{};
    if (Component* owner = e.owner.Get(); owner && owner->routineCount_ > 0) --owner->routineCount_;
}

// The owner must not be null. A routine that is empty or already done gives an empty handle.
RoutineHandle Runtime::Start(Component* owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) return {};
    auto e = std::make_shared<RoutineEntry>();
    e->owner = owner;
    e->ownerRaw = owner;
    e->leaf = routine.GetHandle();
    e->root = std::move(routine);
    owner->routineCount_++;
    // Listed before its first step, so that StopRoutinesOf called from within that step finds it.
    routines_.push_back(e);
    Resume(e);
    return RoutineHandle(e);
}

void Runtime::Resume(const std::shared_ptr<RoutineEntry>& e) {
    // Saved because a routine's step may start another routine, which comes through here again.
    RoutineEntry* previous = t_runningEntry;
    t_runningEntry = e.get();
    e->running = true;
    // Cleared so that None after the step shows a suspension that registered no wait, as `co_await
    // std::suspend_always{}` would.
    e->wait = RoutineEntry::Wait::None;
    // The leaf is resumed, not the root: a root awaiting a child must go on only when the child
    // ends.
    e->leaf.resume();
    e->running = false;
    t_runningEntry = previous;

    if (e->root.Done()) {
        auto& promise = e->root.GetHandle().promise();
        // The promise stores what the routine threw, so resume itself does not throw; a child's
        // exception reaches the root by being rethrown in its parent.
        if (promise.exception) {
            try {
                std::rethrow_exception(promise.exception);
            } catch (const std::exception& ex) {
                Log::Error(std::string("A routine stopped with an error: ") + ex.what());
            } catch (...) {
                Log::Error("A routine stopped with an unknown error");
            }
        }
        Finish(*e);
        routinesFinished_ = true;
    } else if (e->stopRequested) {
        Finish(*e);
        routinesFinished_ = true;
    } else if (e->wait == RoutineEntry::Wait::None) {
        Log::Error("A routine suspended on something the engine does not know; it was stopped");
        Finish(*e);
        routinesFinished_ = true;
    }
}

void Runtime::Stop(const std::shared_ptr<RoutineEntry>& e) {
    if (!e || e->finished) return;
    // A running routine cannot have its frame destroyed under it; Resume finishes it once the step
    // returns.
    if (e->running) {
        e->stopRequested = true;
        return;
    }
    Finish(*e);
    routinesFinished_ = true;
}

void Runtime::StopRoutinesOf(Component* owner) {
    // The count spares components without live routines a scan of the whole list.
    if (!owner || owner->routineCount_ == 0) return;
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (routines_[i]->ownerRaw != owner || routines_[i]->finished) continue;
        // Holds the entry while it is stopped: destructors of the routine's locals run then and
        // may grow the list.
        std::shared_ptr<RoutineEntry> e = routines_[i];
        Stop(e);
    }
}

size_t Runtime::RoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return !e->finished; }));
}

// Gives the component its place in creation order and adds it to the type lists already built. A
// null from a list's cast means it is not of that type.
void Runtime::Register(Component* c) {
    c->seq_ = nextSeq_++;
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    for (auto& list : typeLists_) {
        if (void* t = list->cast(c)) list->members.push_back({c, t});
    }
}

size_t Runtime::NewTypeSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// The first request for a type scans all components; after that Register and Unregister keep the
// list current. Holes are closed before it is returned, so callers may use each member's component
// without a null test. It is the live list: a later registration may move its storage.
const std::vector<Runtime::TypedComponent>& Runtime::TypeListFor(size_t slot, std::type_index type,
                                                                 void* (*cast)(Component*)) {
    if (slot < typeSlots_.size() && typeSlots_[slot]) {
        TypeList& list = *typeSlots_[slot];
        if (list.holes) {
            list.holes = false;
            std::erase_if(list.members, [](const TypedComponent& m) { return m.component == nullptr; });
        }
        return list.members;
    }
    auto list = std::make_unique<TypeList>(TypeList{type, cast, {}, false});
    for (Component* c : components_) {
        if (!c) continue;
        if (void* t = cast(c)) list->members.push_back({c, t});
    }
    // Slot numbers are shared by all Runtimes, so this one may skip some; those stay null.
    if (slot >= typeSlots_.size()) typeSlots_.resize(slot + 1, nullptr);
    typeSlots_[slot] = list.get();
    typeLists_.push_back(std::move(list));
    return typeLists_.back()->members;
}

void Runtime::Unregister(Component* c) {
    notStarted_.Remove(c, c->seq_, c->inNotStarted_);
    updating_.Remove(c, c->seq_, c->inUpdating_);
    for (auto& list : typeLists_) {
        if (!list->cast(c)) continue;
        // The newest go first, most often: look from the back.
        for (auto it = list->members.rbegin(); it != list->members.rend(); ++it) {
            if (it->component != c) continue;
            it->component = nullptr;
            list->holes = true;
            break;
        }
    }
    // The index is trusted only if the slot still holds this component. It is blanked, not erased,
    // to keep the other indices valid.
    if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
        components_[c->registryIndex_] = nullptr;
        componentsDirty_ = true;
    }
}

void Runtime::QueueDestroy(GameObject* o) {
    o->MarkDestroyPending();
    // Queued as a Ref, which reads empty if the object is gone by the time its turn comes, so
    // queueing twice is harmless.
    destroyObjects_.emplace_back(o);
}

void Runtime::QueueDestroy(Component* c) {
    c->destroyPending_ = true;
    destroyComponents_.emplace_back(c);
}

void Runtime::SweepLater(GameObject* o) {
    sweep_.emplace_back(o);
}

// The order matters: OnDisable comes before OnDestroy, each only if its counterpart was delivered,
// and life ends last, so Refs to the component still work inside its hooks. Its memory stays until
// its owner lets go of it.
void Runtime::TearDownComponent(Component* c) {
    if (c->torn_) return;
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        c->OnDisable();
    }
    StopRoutinesOf(c);
    if (c->awoken_) c->OnDestroy();
    StopRoutinesOf(c);  // OnDestroy may have started one
    c->torn_ = true;
    Unregister(c);
    c->EndLife();
}

// A second call does nothing, as life has ended by then. Loops go by index because hooks may add
// components or children.
void Runtime::TearDownObject(GameObject* o) {
    if (!o || !o->IsAlive()) return;
    o->destroyPending_ = true;
    if (o->activeInHierarchy_) o->Deactivate();
    for (size_t i = 0; i < o->components_.size(); ++i) TearDownComponent(o->components_[i].get());
    for (size_t i = 0; i < o->children_.size(); ++i) TearDownObject(o->children_[i].get());
    o->EndLife();
}

void Runtime::TearDownScene(Scene& scene) {
    // All roots are torn down before any is freed, so hooks can still reach objects torn down
    // earlier.
    for (size_t i = 0; i < scene.roots_.size(); ++i) TearDownObject(scene.roots_[i].get());
    scene.roots_.clear();
}

void Runtime::DestroyPhase() {
    // Hooks of destroyed objects may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Moved out first, since hooks may queue more while this batch is walked; the outer loop
        // takes those next.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            TearDownComponent(c);
            sweep_.emplace_back(&c->gameObject());
        }
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objects) {
            GameObject* o = ref.Get();
            if (!o) continue;
            TearDownObject(o);
            // Detaching hands over ownership, so the object and what it still owns are freed here.
            std::unique_ptr<GameObject> owned = o->DetachFromOwner();
            owned.reset();
        }
    }
    for (auto& ref : sweep_) {
        // Torn components are freed only after all hooks have run; an object destroyed meanwhile
        // reads empty and is skipped.
        if (GameObject* o = ref.Get()) std::erase_if(o->components_, [](const auto& c) { return c->torn_; });
    }
    sweep_.clear();
}

void Runtime::Compact() {
    if (routinesFinished_) {
        routinesFinished_ = false;
        std::erase_if(routines_, [](const auto& e) { return e->finished && !e->running; });
    }
    notStarted_.Compact();
    updating_.Compact();
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    std::erase(components_, nullptr);
    // Closing holes shifts the components, and Unregister finds a component's slot by this index.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
}

}  // namespace engine
