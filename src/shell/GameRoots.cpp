/*
 * Owns the game's long-lived records and services as an ordered list of named parts, each with a
 * build and a tear-down step. The constructor claims the one global slot and builds the parts
 * front to back; the destructor undoes them back to front and then frees the slot. One counter,
 * the number of parts built so far, drives both directions, so a half-finished start is undone by
 * the same code. Once the entry scene exists, its two managers are attached and linked to the
 * stage and the menus.
 */
#include "shell/GameRoots.h"

#include <exception>
#include <optional>

#include "ads/RewardedAd.h"
#include "data/LevelTable.h"
#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/core/Installation.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "progress/GameSetting.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "rewards/FirebaseConfig.h"
#include "shell/GameManager.h"
#include "shell/GameStageHost.h"
#include "shell/ResourceManager.h"
#include "shell/art/ArtCache.h"
#include "shell/art/GameArt.h"
#include "shell/art/GameSounds.h"
#include "shell/art/MenuArt.h"
#include "shell/windows/MenuRoots.h"
#include "stage/StageHost.h"

// Optionals let each installation begin and end at its part's turn in the order instead of with
// this struct.
struct GameRoots::Installed {
    std::optional<ads::RewardedAd::Installation> rewardedAd;
    std::optional<GameSounds::Installation> sounds;
    std::optional<GameArt::Installation> art;
};

struct GameRoots::Part {
    std::string_view name;
    std::function<void()> build;
    std::function<void()> tearDown;
};

// The same names in the same sequence as the constructor's list. The two are written out
// separately, so a part added or moved there needs the same change here.
const std::vector<std::string_view>& GameRoots::PartOrder() {
    static const std::vector<std::string_view> order = {"preferences", "tables", "player", "quests",
                                                        "settings",    "remote", "ads",    "art cache",
                                                        "sounds",      "art"};
    return order;
}

GameRoots::GameRoots(Options options)
    : options_(std::move(options)), installed_(std::make_unique<Installed>()) {
    // Claimed outside the try below: a second owner refused here never reaches TearDown, which
    // would clear the first owner's stage host and menu links.
    engine::Slot<GameRoots>::Install(
        *this, "GameRoots: the game's roots are already up; a second owner was asked for");
    // Filling the list builds nothing; the lambdas run later, from Build and TearDown. A part may
    // rely on those above it, since they are built earlier and torn down later.
    parts_ = {
        {"preferences",
         [this] {
             // A failed open is only logged, so the remaining parts are still built.
             if (!options_.preferencesPath.empty() && !engine::Prefs().Open(options_.preferencesPath))
                 engine::Log::Error(
                     "The preference store could not be opened; progress lasts for this run only");
         },
         [this] {
             if (!options_.preferencesPath.empty()) engine::Prefs().Close();
         }},
        {"tables", [this] { tables_ = std::make_unique<TableManager>(); }, [this] { tables_.reset(); }},
        {"player", [this] { player_ = std::make_unique<Player>(); }, [this] { player_.reset(); }},
        {"quests", [this] { questManager_ = std::make_unique<QuestManager>(); },
         [this] { questManager_.reset(); }},
        {"settings", [this] { gameSetting_ = std::make_unique<GameSetting>(); },
         [this] {
             // The texts stop reading the settings and the table before they go.
             UiTranslator::SetSource({});
             gameSetting_.reset();
         }},
        {"remote", [this] { firebaseConfig_ = std::make_unique<FirebaseConfig>(); },
         [this] { firebaseConfig_.reset(); }},
        {"ads", [this] { installed_->rewardedAd.emplace(); }, [this] { installed_->rewardedAd.reset(); }},
        {"art cache",
         [this] {
             if (!options_.artCacheRoot.empty())
                 ArtCache::Open(options_.artCacheRoot, options_.artCacheRevision);
         },
         [this] {
             if (!options_.artCacheRoot.empty()) ArtCache::Close();
         }},
        {"sounds", [this] { installed_->sounds.emplace(); }, [this] { installed_->sounds.reset(); }},
        {"art",
         [this] {
             installed_->art.emplace();
             MenuArt::PaintAhead();
         },
         [this] { installed_->art.reset(); }},
    };
    // The destructor does not run for an object whose constructor throws, so the parts and the
    // slot are given back here before the exception goes on.
    try {
        Build();
    } catch (...) {
        TearDown();
        engine::Slot<GameRoots>::Remove(*this);
        throw;
    }
}

GameRoots::~GameRoots() {
    TearDown();
    // Freed last, so Current() still finds these roots while the parts are being torn down.
    engine::Slot<GameRoots>::Remove(*this);
}

void GameRoots::Build() {
    // The counter moves on only after a build returns. If "player" (index 2) throws, it stays at
    // 2, and TearDown undoes "tables" and then "preferences" but not "player" itself.
    for (; built_ < parts_.size(); ++built_) {
        const Part& part = parts_[built_];
        if (options_.trace) options_.trace("build " + std::string(part.name));
        part.build();
    }
}

void GameRoots::TearDown() {
    // The stage's host and the scene roots go first: they point into every part.
    StageHost::SetDefault(nullptr);
    stageHost_.reset();
    BindGameMenuRoots(nullptr, nullptr);
    gameManager_.Reset();
    resourceManager_.Reset();
    // Counting down before the call means each part is undone once; with all ten built, the first
    // is index 9, "art".
    while (built_ > 0) {
        const Part& part = parts_[--built_];
        if (options_.trace) options_.trace("tear down " + std::string(part.name));
        part.tearDown();
    }
}

GameRoots* GameRoots::Current() {
    return engine::Slot<GameRoots>::Current();
}

// Valid only between the build and the tear-down of "ads": the optional is read without a check.
// The two getters below depend on their own parts in the same way.
ads::RewardedAd& GameRoots::rewardedAd() {
    return installed_->rewardedAd->get();
}
GameSounds& GameRoots::sounds() {
    return installed_->sounds->get();
}
const GameArt& GameRoots::art() const {
    return installed_->art->get();
}

GameRoots& GameRoots::Require(const char* who) {
    return engine::Slot<GameRoots>::Require(
        std::string(who) + " needs the game's roots, and none are up (build a GameRoots first)");
}

void GameRoots::AttachSceneRoots(GameManager& gameManager, ResourceManager& resourceManager) {
    if (gameManager_ || resourceManager_)
        engine::FailInstallation(
            "GameRoots: the entry scene's roots are already held; a second set was made");
    gameManager_ = &gameManager;
    resourceManager_ = &resourceManager;
    // The stage's links, made once: the records, the saving and the sounds of this run.
    GameStageHost::Links links;
    // These links point into parts owned here, which is why TearDown drops the stage's host before
    // any part.
    links.levelTable = &tables_->LevelTbl();
    links.player = player_.get();
    links.questManager = questManager_.get();
    links.loadSave = gameManager.loadSave();
    links.gameSetting = gameSetting_.get();
    links.soundManager = resourceManager.Sound();
    // Looks the manager up at each call instead of capturing it, so a call after the roots have
    // let it go does nothing.
    links.changeSceneToMainMenu = [] {
        GameManager* m = GameManager::Instance();
        if (m) m->ChangeScene(m->CurrentScene, SceneType::MainMenu);
    };
    stageHost_ = std::make_unique<GameStageHost>(std::move(links));
    StageHost::SetDefault(stageHost_.get());
    // The menus' links, made once as well.
    BindGameMenuRoots(&gameManager, &resourceManager);
}
