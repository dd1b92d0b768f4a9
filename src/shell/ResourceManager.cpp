/*
 * Serves the pictures and sounds shared by the screens, reached through the game's roots. Awake
 * keeps its object alive when scenes change, so what it holds outlasts each screen.
 */
#include "shell/ResourceManager.h"

#include "engine/core/GameObject.h"
#include "shell/GameRoots.h"

ResourceManager* ResourceManager::Instance() {
    GameRoots* roots = GameRoots::Current();
    return roots ? roots->resourceManager() : nullptr;
}

void ResourceManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

std::shared_ptr<engine::Sprite> ResourceManager::GetItemIcon(int itemId) const {
    if (itemId >= 0 && static_cast<size_t>(itemId) < itemIconList.size())
        return itemIconList[static_cast<size_t>(itemId)];
    return errorImage_;
}

std::shared_ptr<engine::Sprite> ResourceManager::GetGoldIcon(int value) const {
    // An amount of 99 or less, negatives included, takes entry 0, and 100 takes entry 1.
    if (value < 100) return goldIconList_[0];
    if (value < 10000) return goldIconList_[1];
    if (value < 100000) return goldIconList_[2];
    return goldIconList_[3];
}
