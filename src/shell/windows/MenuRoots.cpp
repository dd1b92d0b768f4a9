/*
 * Gives the menus one set of links to the application, taken from either of two slots: a set bound
 * by hand, or one built from a game manager and resource manager. Roots() prefers the first, then
 * the second while its game manager is alive, then an empty set. The click and icon helpers ask
 * Roots() first and then the watched resource manager, icons ending at a drawn picture; window
 * sounds and the menu tune ask only the resource manager.
 */
#include "shell/windows/MenuRoots.h"

#include <optional>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "shell/GameManager.h"
#include "shell/ResourceManager.h"
#include "shell/SoundManager.h"
#include "shell/art/MenuArt.h"

namespace {

std::optional<MenuRoots>& Bound() {
    static std::optional<MenuRoots> roots;
    return roots;
}

// The game's links, made once when its roots are bound; the game manager and resource manager are
// watched, so the links read as missing once those objects are gone.
struct GameLinks {
    engine::Ref<GameManager> gameManager;
    engine::Ref<ResourceManager> resources;
    MenuRoots roots;
};

std::optional<GameLinks>& Game() {
    static std::optional<GameLinks> links;
    return links;
}

// playButtonClick, itemIcon, goldIcon and quitApplication stay empty here, so their users take
// their own fallback.
MenuRoots FromGameManager(GameManager& gm) {
    MenuRoots r;
    r.player = &gm.player();
    r.questManager = &gm.questManager();
    r.gameSetting = &gm.gameSetting();
    r.loadSave = gm.loadSave();
    r.tables = &gm.tableManager();
    r.firebaseConfig = &gm.firebaseConfig();
    r.adsManager = gm.adsManager();
    r.audioMixer = gm.audioMixer();
    // The functions below capture a watched reference, not gm itself: a copy of them called after
    // the manager is gone does nothing or gives a default, such as MainMenu for the scene.
    engine::Ref<GameManager> ref(&gm);
    r.currentScene = [ref] { return ref ? ref.Get()->CurrentScene : SceneType::MainMenu; };
    r.changeScene = [ref](SceneType curr, SceneType next) {
        if (GameManager* g = ref.Get()) g->ChangeScene(curr, next);
    };
    r.setRewardHandler = [ref](RewardHandler h) {
        if (GameManager* g = ref.Get()) g->rewardHandler_ = std::move(h);
    };
    r.videoAdsRewardTest = [ref] {
        if (GameManager* g = ref.Get()) g->OnVideoAdsRewardTest();
    };
    r.loadFromCloud = [ref] {
        if (GameManager* g = ref.Get()) g->LoadFromCloud();
    };
    r.saveToCloud = [ref] {
        if (GameManager* g = ref.Get()) g->SaveToCloud();
    };
    r.lastCloudError = [ref] {
        GameManager* g = ref.Get();
        return g ? g->LastCloudError() : std::string();
    };
    return r;
}

ResourceManager* LiveResources() {
    return Game() ? Game()->resources.Get() : nullptr;
}

}  // namespace

MenuRoots& Roots() {
    if (Bound()) return *Bound();
    if (Game() && Game()->gameManager) return Game()->roots;
    // No live game manager: a screen tried without the game has no roots.
    static MenuRoots none;
    return none;
}

void BindGameMenuRoots(GameManager* gameManager, ResourceManager* resourceManager) {
    // Without a game manager the resource manager is dropped too, whatever was passed for it.
    if (!gameManager) {
        Game().reset();
        return;
    }
    Game() = GameLinks{gameManager, resourceManager, FromGameManager(*gameManager)};
}

void BindMenuRoots(MenuRoots roots) {
    // Only these seven entries decide; a set holding just an itemIcon, for instance, counts as
    // empty and clears the slot.
    const bool empty = !roots.player && !roots.questManager && !roots.gameSetting && !roots.loadSave &&
                       !roots.tables && !roots.changeScene && !roots.playButtonClick;
    if (empty) {
        Bound().reset();
    } else {
        Bound() = std::move(roots);
    }
}

void PlayButtonClick() {
    if (Roots().playButtonClick) {
        Roots().playButtonClick();
        return;
    }
    ResourceManager* res = LiveResources();
    if (res && res->Sound()) SoundManager::Play(res->Sound()->normalButtonClick);
}

void PlayWindowSound(bool opening) {
    ResourceManager* res = LiveResources();
    if (res && res->Sound())
        SoundManager::Play(opening ? res->Sound()->windowOpen : res->Sound()->windowClose);
}

void PlayMenuTune() {
    ResourceManager* res = LiveResources();
    SoundManager* sound = res ? res->Sound() : nullptr;
    if (!sound) return;
    // The stage tune stops even when there is no menu tune to start.
    SoundManager::Stop(sound->gameStageBGM);
    if (sound->menuBGM && !sound->menuBGM->isPlaying()) SoundManager::Play(sound->menuBGM);
}

engine::Sprite ItemIconOf(int itemId) {
    if (Roots().itemIcon) {
        engine::Sprite s = Roots().itemIcon(itemId);
        // An empty sprite from a bound root goes straight to the drawn icon; the resource manager
        // is asked only when no root is bound.
        if (s) return s;
    } else if (ResourceManager* res = LiveResources()) {
        if (auto icon = res->GetItemIcon(itemId); icon && *icon) return *icon;
    }
    return MenuArt::ItemIcon(itemId);
}

engine::Sprite GoldIconOf(int gold) {
    if (Roots().goldIcon) {
        engine::Sprite s = Roots().goldIcon(gold);
        if (s) return s;
    } else if (ResourceManager* res = LiveResources()) {
        if (auto icon = res->GetGoldIcon(gold); icon && *icon) return *icon;
    }
    // The same steps as the resource manager's gold piles.
    const int size = gold < 100 ? 0 : gold < 10000 ? 1 : gold < 100000 ? 2 : 3;
    // For example 99 gives pile 0, 100 gives 1, 10000 gives 2 and 100000 gives 3.
    return MenuArt::GoldPile(size);
}
