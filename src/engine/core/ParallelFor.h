#pragma once
// Work that splits into independent pieces (bands of a picture, pictures to paint) runs side by
// side on the machine's cores: the calling thread works too, the helpers are joined before
// ParallelFor returns, and a build without threads (the browser's) does every piece on the caller.
// Pieces are handed out in order from one counter, so a slow piece does not hold up the others.
//
//   engine::ParallelFor(jobs.size(), 8, [&](size_t i) { Make(jobs[i]); });

#include <cstddef>
#include <functional>

namespace engine {

// How many threads (the caller's included) ParallelFor would use for `count` pieces, at most
// `maxThreads`: 1 without threads, never more than the machine's cores or the pieces.
size_t ParallelThreads(size_t count, size_t maxThreads);

// Calls `piece(i)` once for every i in [0, count), on up to ParallelThreads(count, maxThreads)
// threads. `piece` must not throw.
void ParallelFor(size_t count, size_t maxThreads, const std::function<void(size_t)>& piece);

}  // namespace engine
