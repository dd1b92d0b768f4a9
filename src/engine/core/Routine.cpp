/*
 * Turns each co_await of a wait into a record on the running routine's entry: what it waits for,
 * until when, and which coroutine to resume. Nothing is scheduled here; the runtime's routine
 * phase reads the entry in later frames and resumes it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

RoutineEntry* EntryForWait(std::coroutine_handle<> h) {
    RoutineEntry* e = Runtime::RunningEntry();
    if (!e) {
        Log::Error("A routine waited without being started on a component; it will never resume");
        return nullptr;
    }
    // The waiting coroutine may be a child several awaits deep, so the entry keeps this handle to
    // resume, not the root's. The frame number keeps the wait from ending in the frame it began.
    e->leaf = h;
    e->registeredFrame = Time::FrameCount();
    return e;
}

}  // namespace

void WaitSeconds::await_suspend(std::coroutine_handle<> h) const {
    if (RoutineEntry* e = EntryForWait(h)) {
        e->wait = RoutineEntry::Wait::GameSeconds;
        e->until = Time::GameTime() + static_cast<double>(seconds);
    }
}

void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) const {
    if (RoutineEntry* e = EntryForWait(h)) {
        e->wait = RoutineEntry::Wait::RealSeconds;
        e->until = Time::RealTime() + static_cast<double>(seconds);
    }
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    if (RoutineEntry* e = EntryForWait(h)) e->wait = RoutineEntry::Wait::Frame;
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) const {
    if (RoutineEntry* e = EntryForWait(h)) {
        e->wait = RoutineEntry::Wait::Until;
        e->condition = condition;
    }
}

bool RoutineHandle::IsRunning() const {
    auto e = entry_.lock();
    return e && !e->finished;
}

}  // namespace engine
