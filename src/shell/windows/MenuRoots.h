#pragma once
// What the menus and dialogs reach of the application roots (the game manager's records, its
// scene changes and cloud requests, the resource manager's pictures and click sound), gathered in
// one place. In the game every entry is taken from GameManager::Instance() and
// ResourceManager::Instance() when first asked for; tests bind their own records with
// BindMenuRoots, so a screen can be tried on a bare runtime.

#include <functional>

#include "engine/render/Sprite.h"
#include "shell/RewardHandler.h"
#include "shell/SceneType.h"

namespace engine {
class AudioMixer;
}
class AdsManager;
class FirebaseConfig;
class GameSetting;
class LoadSave;
class Player;
class QuestManager;
class TableManager;

struct MenuRoots {
    Player* player = nullptr;
    QuestManager* questManager = nullptr;
    GameSetting* gameSetting = nullptr;
    LoadSave* loadSave = nullptr;
    const TableManager* tables = nullptr;
    const FirebaseConfig* firebaseConfig = nullptr;
    AdsManager* adsManager = nullptr;
    engine::AudioMixer* audioMixer = nullptr;

    std::function<SceneType()> currentScene;
    std::function<void(SceneType curr, SceneType next)> changeScene;
    std::function<void(RewardHandler)> setRewardHandler;
    std::function<void()> videoAdsRewardTest;
    std::function<void()> loadFromCloud;
    std::function<void()> saveToCloud;
    std::function<void()> quitApplication;

    std::function<void()> playButtonClick;
    std::function<engine::Sprite(int itemId)> itemIcon;
    std::function<engine::Sprite(int gold)> goldIcon;
};

// The roots as bound (or, in the game, as found on the live roots).
MenuRoots& Roots();
// Replaces every entry (tests); an empty MenuRoots goes back to the live roots.
void BindMenuRoots(MenuRoots roots);

// Shortcuts the screens use; each does nothing when its root is missing.
void PlayButtonClick();
engine::Sprite ItemIconOf(int itemId);
engine::Sprite GoldIconOf(int gold);
