#pragma once
// Timed routines: C++20 coroutines started on a component.
//
//   engine::Routine Bucket::AlignRoutine() {
//       for (int i = 0; i < 3; ++i) { Step(); co_await engine::WaitSeconds{0.02f}; }
//   }
//   StartRoutine(AlignRoutine());
//
// The first step runs at once, inside the caller of StartRoutine. A routine resumes after the
// frame's Update calls: a game-seconds wait in the first frame whose game time has reached the
// end of the wait, a real-seconds wait likewise on the unscaled clock, NextFrame in the next frame.
// `co_await OtherRoutine()` runs another routine to its end as a step of this one. A routine stops
// when its component or object is destroyed, and when its object is deactivated.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Platform.h"

namespace engine {

struct RoutineEntry;

class Routine {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
#if ENGINE_ROUTINE_TAIL_CALLS
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto parent = h.promise().continuation) return parent;
                return std::noop_coroutine();
            }
#else
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto parent = h.promise().continuation) parent.resume();
            }
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept {
            return {};
        }
        void return_void() {}
        void unhandled_exception() {
            exception = std::current_exception();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) {
        other.handle_ = nullptr;
    }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const {
        return static_cast<bool>(handle_);
    }
    bool Done() const {
        return !handle_ || handle_.done();
    }
    Handle GetHandle() const {
        return handle_;
    }

    // Awaiting a routine runs it as a child: the parent continues when the child ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
#if ENGINE_ROUTINE_TAIL_CALLS
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            return child;
        }
#else
        void await_suspend(std::coroutine_handle<> parent) noexcept {
            child.promise().continuation = parent;
            child.resume();
        }
#endif
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    Awaiter operator co_await() const& noexcept {
        return Awaiter{handle_};
    }

  private:
    Handle handle_;
};

// Waits in game seconds (affected by the time scale).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Waits in real seconds (unaffected by the time scale or a paused game).
struct WaitRealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// A started routine, as seen by the code that started it.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> entry) : entry_(std::move(entry)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { entry_.reset(); }
    std::shared_ptr<RoutineEntry> Entry() const { return entry_.lock(); }

  private:
    std::weak_ptr<RoutineEntry> entry_;
};

}  // namespace engine
