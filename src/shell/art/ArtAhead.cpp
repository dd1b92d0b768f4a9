#include "shell/art/ArtAhead.h"

#include <utility>

#include "shell/art/ArtCache.h"
#include "shell/art/GameArt.h"
#include "shell/art/GameSounds.h"
#include "shell/art/MenuArt.h"

ArtAhead::ArtAhead(std::string cacheRoot, std::string revision, std::chrono::milliseconds budget)
    : root_(std::move(cacheRoot)), revision_(std::move(revision)), budget_(budget) {}

float ArtAhead::Step() {
    if (!opened_) {
        // The first step only opens the cache, so the page shows its bar before any painting.
        opened_ = true;
        if (root_.empty() || revision_.empty()) return 1.0f;  // nothing kept: the roots make it all
        ArtCache::Open(root_, revision_);
        for (auto* list : {&GameSounds::CacheAhead, &GameArt::CacheAhead, &MenuArt::CacheAhead})
            for (auto& step : list()) steps_.push_back(std::move(step));
        return steps_.empty() ? 1.0f : 0.0f;
    }
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + budget_;
    do {
        if (next_ >= steps_.size()) break;
        steps_[next_++]();
    } while (clock::now() < end);
    return steps_.empty() ? 1.0f : static_cast<float>(next_) / static_cast<float>(steps_.size());
}
