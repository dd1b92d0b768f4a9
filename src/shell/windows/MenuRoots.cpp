#include "shell/windows/MenuRoots.h"

#include <utility>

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
    if (Roots().playButtonClick) Roots().playButtonClick();
}

engine::Sprite ItemIconOf(int itemId) {
    if (Roots().itemIcon) {
        engine::Sprite s = Roots().itemIcon(itemId);
        if (s) return s;
    }
    return MenuArt::ItemIcon(itemId);
}

engine::Sprite GoldIconOf(int gold) {
    if (Roots().goldIcon) {
        engine::Sprite s = Roots().goldIcon(gold);
        if (s) return s;
    }
    // The same steps as the resource manager's gold piles.
    const int size = gold < 100 ? 0 : gold < 10000 ? 1 : gold < 100000 ? 2 : 3;
    return MenuArt::GoldPile(size);
}
