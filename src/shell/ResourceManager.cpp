#include "shell/ResourceManager.h"

#include "engine/core/GameObject.h"

ResourceManager* ResourceManager::Instance() {
    if (ResourceManager* live = instance_.Get()) return live;
    std::lock_guard lock(ResourceManagerLock);
    if (ResourceManager* live = instance_.Get()) return live;
    instance_ = engine::FindObjectOfType<ResourceManager>(true);
    if (!instance_) {
        engine::GameObject* holder = engine::GameObject::Create("Resource Manager");
        if (holder) instance_ = holder->AddComponent<ResourceManager>();
    }
    return instance_.Get();
}

void ResourceManager::Awake() { engine::GameObject::DontDestroyOnLoad(&gameObject()); }

std::shared_ptr<engine::Sprite> ResourceManager::GetItemIcon(int itemId) const {
    if (itemId >= 0 && static_cast<size_t>(itemId) < itemIconList.size()) return itemIconList[static_cast<size_t>(itemId)];
    return errorImage_;
}

std::shared_ptr<engine::Sprite> ResourceManager::GetGoldIcon(int value) const {
    if (value < 100) return goldIconList_[0];
    if (value < 10000) return goldIconList_[1];
    if (value < 100000) return goldIconList_[2];
    return goldIconList_[3];
}
