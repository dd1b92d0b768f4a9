#include "shell/windows/MenuRoots.h"

#include <utility>

#include "shell/ResourceManager.h"
#include "shell/SoundManager.h"
#include "shell/art/MenuArt.h"

namespace {

MenuRoots& Bound() {
    static MenuRoots roots;
    return roots;
}

}  // namespace

MenuRoots& Roots() { return Bound(); }

void BindMenuRoots(MenuRoots roots) { Bound() = std::move(roots); }

void PlayButtonClick() {
    if (Roots().playButtonClick) {
        Roots().playButtonClick();
        return;
    }
    ResourceManager* res = ResourceManager::Instance();
    if (res && res->Sound()) SoundManager::Play(res->Sound()->normalButtonClick);
}

engine::Sprite ItemIconOf(int itemId) {
    if (Roots().itemIcon) {
        engine::Sprite s = Roots().itemIcon(itemId);
        if (s) return s;
    } else if (ResourceManager* res = ResourceManager::Instance()) {
        if (auto icon = res->GetItemIcon(itemId); icon && *icon) return *icon;
    }
    return MenuArt::ItemIcon(itemId);
}

engine::Sprite GoldIconOf(int gold) {
    if (Roots().goldIcon) {
        engine::Sprite s = Roots().goldIcon(gold);
        if (s) return s;
    } else if (ResourceManager* res = ResourceManager::Instance()) {
        if (auto icon = res->GetGoldIcon(gold); icon && *icon) return *icon;
    }
    // The same steps as the resource manager's gold piles.
    const int size = gold < 100 ? 0 : gold < 10000 ? 1 : gold < 100000 ? 2 : 3;
    return MenuArt::GoldPile(size);
}
