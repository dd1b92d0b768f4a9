#pragma once
// What the menus and dialogs reach of the application roots (the game manager's records, its
// scene changes and cloud requests, the resource manager's pictures and click sound), gathered in
// one place. In the game the links are made once, when the game's roots (GameRoots) take the entry
// scene's game manager and resource manager (BindGameMenuRoots), and dropped when those go; tests
// bind their own records with BindMenuRoots, so a screen can be tried on a bare runtime.

#include <functional>
#include <string>

#include "engine/render/Sprite.h"
#include "shell/RewardHandler.h"
#include "shell/SceneType.h"

namespace engine {
class AudioMixer;
}
class AdsManager;
class FirebaseConfig;
class GameManager;
class GameSetting;
class LoadSave;
class Player;
class QuestManager;
class ResourceManager;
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
    // What the last cloud answer said failed (empty: it worked).
    std::function<std::string()> lastCloudError;
    std::function<void()> quitApplication;

    std::function<void()> playButtonClick;
    std::function<engine::Sprite(int itemId)> itemIcon;
    std::function<engine::Sprite(int gold)> goldIcon;
};

// The roots as bound by a test, or else the game's (empty while there is no live game manager).
MenuRoots& Roots();
// Replaces every entry (tests); an empty MenuRoots goes back to the game's roots.
void BindMenuRoots(MenuRoots roots);
// The game's roots (GameRoots only): links the menus to this game manager and resource manager,
// once; null drops the links.
void BindGameMenuRoots(GameManager* gameManager, ResourceManager* resourceManager);

// Shortcuts the screens use; each does nothing when its root is missing.
void PlayButtonClick();
// A window opening or closing.
void PlayWindowSound(bool opening);
// The menus' tune, looping (the stage's tune stops); a tune already playing goes on.
void PlayMenuTune();
engine::Sprite ItemIconOf(int itemId);
engine::Sprite GoldIconOf(int gold);
