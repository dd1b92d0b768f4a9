#include "shell/art/Painter.h"

#include <algorithm>
#include <map>

#include "shell/art/ArtCache.h"

namespace art {

engine::Sprite Memo(const std::string& key, const std::function<engine::Sprite()>& make) {
    static std::map<std::string, engine::Sprite> painted;
    if (auto it = painted.find(key); it != painted.end()) return it->second;
    std::string fileKey = key;
    std::replace(fileKey.begin(), fileKey.end(), ',', '_');
    return painted.emplace(key, ArtCache::GetSprite(fileKey, make)).first->second;
}

}  // namespace art
