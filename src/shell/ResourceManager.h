#pragma once
// The second persistent root: pictures shared by every screen (item icons, gold piles, the
// fallback picture) and the shared sounds.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
}
class SoundManager;

class ResourceManager : public engine::Component {
  public:
    // The manager the game's roots hold; null when no roots are up or the entry scene is not built.
    // Never makes one.
    static ResourceManager* Instance();

    std::shared_ptr<engine::Sprite> errorImage_;
    std::vector<std::shared_ptr<engine::Sprite>> itemIconList;  // indexed by item id
    std::array<std::shared_ptr<engine::Sprite>, 4> goldIconList_{};
    SoundManager* soundManager_ = nullptr;

    // The icon of an item id; the fallback picture for an id outside the list.
    std::shared_ptr<engine::Sprite> GetItemIcon(int itemId) const;
    // The gold pile for an amount: below 100, to 9,999, to 99,999, and from 100,000.
    std::shared_ptr<engine::Sprite> GetGoldIcon(int value) const;
    SoundManager* Sound() const { return soundManager_; }

  protected:
    void Awake() override;
};
