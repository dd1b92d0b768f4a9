// ParallelFor does every piece exactly once, on no more threads than asked for, and has joined
// every helper by the time it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/ParallelFor.h"

namespace {

TEST(ParallelFor, EveryPieceOnceAndAllDoneOnReturn) {
    for (size_t count : {0u, 1u, 2u, 7u, 1000u}) {
        std::vector<std::atomic<int>> seen(count);
        engine::ParallelFor(count, 8, [&](size_t i) { ++seen[i]; });
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(seen[i].load(), 1) << "piece " << i << " of " << count;
    }
}

TEST(ParallelFor, ThreadsAreCappedByTheAskTheCoresAndThePieces) {
    EXPECT_EQ(engine::ParallelThreads(0, 8), 0u);
    EXPECT_EQ(engine::ParallelThreads(1, 8), 1u);
    EXPECT_EQ(engine::ParallelThreads(100, 1), 1u);
    EXPECT_EQ(engine::ParallelThreads(100, 0), 1u);
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(engine::ParallelThreads(3, 8), std::min<size_t>(3, cores));
    EXPECT_LE(engine::ParallelThreads(100, 4), 4u);

    // One thread asked for: every piece runs on the caller.
    std::vector<std::thread::id> ids;
    engine::ParallelFor(20, 1, [&](size_t) { ids.push_back(std::this_thread::get_id()); });
    ASSERT_EQ(ids.size(), 20u);
    for (auto id : ids) EXPECT_EQ(id, std::this_thread::get_id());

    std::mutex m;
    std::set<std::thread::id> used;
    engine::ParallelFor(64, 3, [&](size_t) {
        std::lock_guard lock(m);
        used.insert(std::this_thread::get_id());
    });
    EXPECT_LE(used.size(), 3u);
}

}  // namespace
