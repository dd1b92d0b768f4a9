#pragma once
// The one owner of the game's long-lived roots. A run builds it once, before the entry scene, and
// it builds its parts in a fixed order:
//
//   preferences  the preference store of the data folder, opened
//   tables       the shipped tables (read by the game manager's start-up)
//   player       the player's record
//   quests       the quest progress
//   settings     the user settings
//   remote       the remote values
//   ads          the rewarded-video service
//   art cache    the folder of drawn pictures and sounds, opened
//   sounds       the synthesized sounds
//   art          the drawn pictures
//
// and tears them down in the reverse order. The entry scene then makes the scene roots (the
// "Game Manager" object with its audio, saving and loading, ads and game manager, and the
// "Resource Manager" object) from these parts and hands them to the owner, which links the stage's
// host and the menus (MenuRoots) to them once. Whoever holds the owner tears down the scenes that use those
// roots before it.
//
// The static accessors (GameManager::Instance(), ResourceManager::Instance(), StageHost::Default(),
// GameArt::Instance(), GameSounds::Instance(), ads::RewardedAd::Instance()) return what the owner
// holds and never make anything. The owner installs the art, the sounds and the ad service through
// their Installation objects; a test or tool without an owner installs its own the same way (with
// none installed those three accessors stop the program). Only one owner is up at a time.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace ads {
class RewardedAd;
}
class FirebaseConfig;
class GameArt;
class GameManager;
class GameSetting;
class GameSounds;
class GameStageHost;
class Player;
class QuestManager;
class ResourceManager;
class TableManager;

class GameRoots {
  public:
    struct Options {
        // The preference store file; empty leaves the store as it is (closed, or opened by a tool).
        std::string preferencesPath;
        // The art cache folder and build revision; an empty folder leaves the cache closed.
        std::string artCacheRoot;
        std::string artCacheRevision;
        // Told "build <part>" and "tear down <part>" as each part is made and released.
        std::function<void(std::string_view step)> trace;
    };

    // The parts, in the order they are built.
    static const std::vector<std::string_view>& PartOrder();

    explicit GameRoots(Options options);
    ~GameRoots();
    GameRoots(const GameRoots&) = delete;
    GameRoots& operator=(const GameRoots&) = delete;

    // The owner that is up, or null.
    static GameRoots* Current();
    // The owner that is up; stops the program with a message when there is none.
    static GameRoots& Require(const char* who);

    TableManager& tables() { return *tables_; }
    Player& player() { return *player_; }
    QuestManager& questManager() { return *questManager_; }
    GameSetting& gameSetting() { return *gameSetting_; }
    FirebaseConfig& firebaseConfig() { return *firebaseConfig_; }
    ads::RewardedAd& rewardedAd();
    GameSounds& sounds();
    const GameArt& art() const;

    // The scene roots the entry scene made; null before it was built and once they are gone.
    GameManager* gameManager() const { return gameManager_.Get(); }
    ResourceManager* resourceManager() const { return resourceManager_.Get(); }
    // The stage's host, linked to the roots once the entry scene has handed them over.
    GameStageHost& stageHost() { return *stageHost_; }

    // The entry scene's roots, to which the stage's host and the menus are linked here; stops the
    // program with a message when live ones are already held.
    void AttachSceneRoots(GameManager& gameManager, ResourceManager& resourceManager);

  private:
    struct Part;
    void Build();
    void TearDown();

    Options options_;
    std::vector<Part> parts_;
    size_t built_ = 0;

    std::unique_ptr<TableManager> tables_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<QuestManager> questManager_;
    std::unique_ptr<GameSetting> gameSetting_;
    std::unique_ptr<FirebaseConfig> firebaseConfig_;
    // The rewarded-video service, the sounds and the art, each installed while held (their static
    // accessors return them).
    struct Installed;
    std::unique_ptr<Installed> installed_;
    std::unique_ptr<GameStageHost> stageHost_;

    engine::Ref<GameManager> gameManager_;
    engine::Ref<ResourceManager> resourceManager_;
};
