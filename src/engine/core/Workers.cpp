/*
 * Runs each piece of work on its own std::thread, or inline on the caller when there are no
 * threads or no current Workers. An entry stays in workers_ until a later launch or a shutdown
 * joins it; mutex_ guards that list and the done flags.
 */
#include "engine/core/Workers.h"

#include <utility>

#include "engine/core/Platform.h"

namespace engine {

void Workers::Start(std::function<void()> work) {
    Workers* workers = platform::kThreads ? Subsystems::Current<Workers>() : nullptr;
    if (!workers) {
        work();
        return;
    }
    workers->Launch(std::move(work));
}

void Workers::Launch(std::function<void()> work) {
    JoinFinished();
    auto done = std::make_shared<bool>(false);
    std::lock_guard lock(mutex_);
    workers_.push_back({std::thread([this, done, work = std::move(work)] {
                            work();
                            std::lock_guard lock(mutex_);
                            *done = true;
                        }),
                        done});
}

void Workers::JoinFinished() {
    std::list<Worker> finished;
    {
        std::lock_guard lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            // Taken before the splice, after which it would step through finished instead.
            auto next = std::next(it);
            if (*it->done) finished.splice(finished.end(), workers_, it);
            it = next;
        }
    }
    for (Worker& w : finished) w.thread.join();
}

void Workers::JoinAll() {
    std::list<Worker> all;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so the joins run without mutex_: a worker takes it to set done, and joining
        // under the lock would deadlock.
        all.swap(workers_);
    }
    for (Worker& w : all) w.thread.join();
}

size_t Workers::Running() const {
    std::lock_guard lock(mutex_);
    return workers_.size();
}

void Workers::Shutdown() {
    JoinAll();
}

Workers::~Workers() {
    JoinAll();
}

}  // namespace engine
