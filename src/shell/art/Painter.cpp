/*
 * Keeps sprites in one map by key and asks ArtCache for those the map lacks. Memo does this for
 * one key; MemoAhead spreads a batch over threads, so that later Memo calls find their sprites
 * ready. The map has no lock: only the calling thread touches it, and a make function given to
 * MemoAhead must not call Memo.
 */
#include "shell/art/Painter.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

#include "shell/art/ArtCache.h"

namespace art {

namespace {

std::map<std::string, engine::Sprite>& Painted() {
    static std::map<std::string, engine::Sprite> painted;
    return painted;
}

std::string FileKey(std::string key) {
    std::replace(key.begin(), key.end(), ',', '_');
    return key;
}

}  // namespace

engine::Sprite Memo(const std::string& key, const std::function<engine::Sprite()>& make) {
    auto& painted = Painted();
    if (auto it = painted.find(key); it != painted.end()) return it->second;
    return painted.emplace(key, ArtCache::GetSprite(FileKey(key), make)).first->second;
}

void MemoAhead(const std::vector<std::pair<std::string, std::function<engine::Sprite()>>>& keys) {
    std::vector<size_t> missing;
    for (size_t i = 0; i < keys.size(); ++i)
        if (!Painted().count(keys[i].first)) missing.push_back(i);
    if (missing.empty()) return;
    std::vector<engine::Sprite> made(missing.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // next++ gives each index to one thread, so no two write the same slot.
        for (size_t i = next++; i < missing.size(); i = next++) {
            const auto& [key, make] = keys[missing[i]];
            made[i] = ArtCache::GetSprite(FileKey(key), make);
        }
    };
    // The caller works too: 4 cores and 25 missing keys start 3 helpers.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>(std::min<size_t>(cores, 8), missing.size()) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < missing.size(); ++i) Painted().emplace(keys[missing[i]].first, std::move(made[i]));
}

}  // namespace art
