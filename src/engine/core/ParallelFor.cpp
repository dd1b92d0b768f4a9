/*
 * The caller and its helpers run one loop, claiming indices from a shared atomic counter until it
 * reaches the count. With one thread or none, the pieces run in a plain loop instead.
 */
#include "engine/core/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Platform.h"

namespace engine {

size_t ParallelThreads(size_t count, size_t maxThreads) {
    if constexpr (!platform::kThreads) return count > 0 ? 1 : 0;
    // Asked once: the count is read from a system file each time (and may be 0 when unknown).
    static const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({cores, std::max<size_t>(maxThreads, 1), count});
}

void ParallelFor(size_t count, size_t maxThreads, const std::function<void(size_t)>& piece) {
    const size_t threads = ParallelThreads(count, maxThreads);
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) piece(i);
        return;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) piece(i);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    // Counts from 1 because the caller is a worker too: 3 pieces on 8 cores make two helpers.
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace engine
