/*
 * Keeps finished sprites in one map for the run. Memo adds them singly, MemoAhead in parallel. The
 * map has no lock, so workers fill their own slots of a vector, and a maker must not call Memo
 * itself.
 */
#include "shell/art/Painter.h"

#include <algorithm>
#include <map>

#include "engine/core/ParallelFor.h"
#include "shell/art/ArtCache.h"

namespace art {

namespace {

std::map<std::string, engine::Sprite>& Painted() {
    static std::map<std::string, engine::Sprite> painted;
    return painted;
}

std::string FileKey(std::string key) {
    // The ring key "menu.ring255,204,51" becomes "menu.ring255_204_51" for the cache only.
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
    engine::ParallelFor(missing.size(), 8, [&](size_t i) {
        const auto& [key, make] = keys[missing[i]];
        made[i] = ArtCache::GetSprite(FileKey(key), make);
    });
    // Back on the calling thread. A key listed twice is made twice, and the first sprite stays.
    for (size_t i = 0; i < missing.size(); ++i) Painted().emplace(keys[missing[i]].first, std::move(made[i]));
}

}  // namespace art
