#include "engine/core/IdleWork.h"

#include <deque>
#include <utility>

namespace engine::IdleWork {
namespace {

std::deque<std::function<bool()>>& Waiting() {
    static std::deque<std::function<bool()>> waiting;
    return waiting;
}

}  // namespace

void Add(std::function<bool()> step) {
    if (step) Waiting().push_back(std::move(step));
}

bool Run(std::chrono::microseconds budget) {
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + budget;
    auto& waiting = Waiting();
    do {
        if (waiting.empty()) return false;
        // A slice may add work of its own: the front is taken out while it runs.
        std::function<bool()> step = std::move(waiting.front());
        waiting.pop_front();
        if (!step()) waiting.push_front(std::move(step));
    } while (clock::now() < end);
    return !waiting.empty();
}

bool Pending() {
    return !Waiting().empty();
}

void Clear() {
    Waiting().clear();
}

}  // namespace engine::IdleWork
