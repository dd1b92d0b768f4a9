// The owner of the game's roots: its parts come up in the game's order and go in the reverse one,
// the accessors hand out what it holds (or what a test installed the same way) and never make
// anything, and the stage's host is linked to the entry scene's roots once.

#include "shell/GameRoots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/RewardedAd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/io/PreferenceStore.h"
#include "progress/Player.h"
#include "shell/EntryScene.h"
#include "shell/GameManager.h"
#include "shell/GameStageHost.h"
#include "shell/ResourceManager.h"
#include "shell/SceneType.h"
#include "shell/art/ArtCache.h"
#include "shell/art/GameArt.h"
#include "shell/art/GameSounds.h"
#include "shell/windows/MenuRoots.h"
#include "stage/StageHost.h"
#include "support/RunGame.h"

using namespace engine;

namespace {

void Boot(Runtime& rt) {
    for (int i = 0; i < 4; ++i) rt.Scenes().Register(i, ToString(static_cast<SceneType>(i)), nullptr);
    rt.Scenes().Register(0, "Entry", BuildEntryScene);
    rt.Scenes().LoadScene(0);
    for (int i = 0; i < 3; ++i) rt.Step(0.016);
}

GameRoots::Options InFolder(const e2e::TempDir& dir) {
    Paths::SetDataDir(dir.Path());
    GameRoots::Options options;
    options.preferencesPath = PreferenceStore::DefaultPath();
    // Drawn once for all the test programs of this build, then read back.
    options.artCacheRoot = std::string(TORELLO_BIN_DIR) + "/test-art-cache";
    options.artCacheRevision = ArtCache::BuildRevision();
    return options;
}

TEST(GameRoots, PartsAreBuiltInTheGameOrderAndTornDownInReverse) {
    const std::vector<std::string> order = {"preferences", "tables", "player",    "quests", "settings",
                                            "remote",      "ads",    "art cache", "sounds", "art"};
    ASSERT_EQ(GameRoots::PartOrder().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(GameRoots::PartOrder()[i], order[i]);

    e2e::TempDir dir;
    std::vector<std::string> steps;
    GameRoots::Options options = InFolder(dir);
    options.trace = [&](std::string_view step) { steps.emplace_back(step); };
    {
        GameRoots roots(std::move(options));
        EXPECT_EQ(GameRoots::Current(), &roots);
        EXPECT_TRUE(Prefs().IsOpen());
    }
    EXPECT_EQ(GameRoots::Current(), nullptr);
    EXPECT_FALSE(Prefs().IsOpen());

    std::vector<std::string> expected;
    for (const std::string& part : order) expected.push_back("build " + part);
    for (auto it = order.rbegin(); it != order.rend(); ++it) expected.push_back("tear down " + *it);
    EXPECT_EQ(steps, expected);
}

TEST(GameRoots, AccessorsHandOutWhatTheRootsHoldAndNeverMakeOne) {
    {
        // No roots: the scene roots' accessors find nothing and make nothing.
        Runtime rt;
        EXPECT_EQ(GameManager::Instance(), nullptr);
        EXPECT_EQ(ResourceManager::Instance(), nullptr);
        EXPECT_EQ(StageHost::Default(), nullptr);
        rt.Step(0.016);
        EXPECT_TRUE(FindObjectsOfType<GameManager>(true).empty());
        EXPECT_TRUE(FindObjectsOfType<ResourceManager>(true).empty());
    }
    e2e::TempDir dir;
    GameRoots roots(InFolder(dir));
    EXPECT_EQ(&GameArt::Instance(), &roots.art());
    EXPECT_EQ(&GameSounds::Instance(), &roots.sounds());
    EXPECT_EQ(&ads::RewardedAd::Instance(), &roots.rewardedAd());
    {
        Runtime rt;
        // Before the entry scene is built there is no manager, and asking makes none.
        EXPECT_EQ(GameManager::Instance(), nullptr);
        EXPECT_EQ(ResourceManager::Instance(), nullptr);
        rt.Step(0.016);
        EXPECT_TRUE(FindObjectsOfType<GameManager>(true).empty());

        Boot(rt);
        const auto managers = FindObjectsOfType<GameManager>(true);
        ASSERT_EQ(managers.size(), 1u);
        EXPECT_EQ(GameManager::Instance(), managers[0]);
        EXPECT_EQ(&GameManager::Instance()->player(), &roots.player());
        ASSERT_EQ(FindObjectsOfType<ResourceManager>(true).size(), 1u);
        EXPECT_EQ(ResourceManager::Instance(), FindObjectsOfType<ResourceManager>(true)[0]);
        EXPECT_EQ(StageHost::Default(), static_cast<StageHost*>(&roots.stageHost()));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(GameManager::Instance(), managers[0]);
        EXPECT_EQ(FindObjectsOfType<GameManager>(true).size(), 1u);
    }
    // The runtime took the scene roots with it: the accessors say so instead of making new ones.
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
}

TEST(GameRoots, TheStageHostReadsTheRootsRecords) {
    e2e::TempDir dir;
    GameRoots roots(InFolder(dir));
    Runtime rt;
    Boot(rt);
    StageHost* host = StageHost::Default();
    ASSERT_NE(host, nullptr);
    roots.player().currentLevelDifficulty_ = LevelDifficulty::Hard;
    EXPECT_EQ(host->CurrentLevelDifficulty(), LevelDifficulty::Hard);
    const int gold = roots.player().Gold();
    EXPECT_EQ(host->AddGold(5, false), gold + 5);
    EXPECT_EQ(roots.player().Gold(), gold + 5);
    EXPECT_NE(host->GetLevelData(LevelDifficulty::Easy, 1), nullptr);
    host->ChangeSceneToMainMenu();
    EXPECT_EQ(GameManager::Instance()->CurrentScene, SceneType::MainMenu);
}

TEST(GameRoots, TheMenusAreLinkedToTheEntryScenesRootsWhileTheyLive) {
    EXPECT_EQ(Roots().player, nullptr);
    e2e::TempDir dir;
    {
        GameRoots roots(InFolder(dir));
        {
            Runtime rt;
            EXPECT_EQ(Roots().player, nullptr);  // no game manager before the entry scene
            Boot(rt);
            GameManager* gm = GameManager::Instance();
            ASSERT_NE(gm, nullptr);
            MenuRoots& menus = Roots();
            EXPECT_EQ(&Roots(), &menus);
            EXPECT_EQ(menus.player, &roots.player());
            EXPECT_EQ(menus.questManager, &roots.questManager());
            EXPECT_EQ(menus.gameSetting, &roots.gameSetting());
            EXPECT_EQ(menus.tables, &roots.tables());
            EXPECT_EQ(menus.firebaseConfig, &roots.firebaseConfig());
            EXPECT_EQ(menus.loadSave, gm->loadSave());
            EXPECT_EQ(menus.adsManager, gm->adsManager());
            EXPECT_EQ(menus.audioMixer, gm->audioMixer());
            ASSERT_TRUE(menus.currentScene && menus.changeScene);
            menus.changeScene(menus.currentScene(), SceneType::Tutorial);
            EXPECT_EQ(gm->CurrentScene, SceneType::Tutorial);
            EXPECT_EQ(Roots().currentScene(), SceneType::Tutorial);

            // A test's own set takes over, and unbinding it goes back to the game's links.
            Player other;
            MenuRoots bound;
            bound.player = &other;
            BindMenuRoots(bound);
            EXPECT_EQ(Roots().player, &other);
            BindMenuRoots({});
            EXPECT_EQ(Roots().player, &roots.player());
        }
        // The runtime took the game manager with it: the menus find no roots.
        EXPECT_EQ(Roots().player, nullptr);
        EXPECT_FALSE(Roots().changeScene);
        {
            // A later entry scene of the same roots links the menus again.
            Runtime rt;
            Boot(rt);
            EXPECT_EQ(Roots().player, &roots.player());
            EXPECT_EQ(Roots().loadSave, GameManager::Instance()->loadSave());
        }
    }
    EXPECT_EQ(Roots().player, nullptr);
}

TEST(GameRootsDeathTest, ASecondOwnerOrASecondSetOfSceneRootsStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    e2e::TempDir dir;
    EXPECT_DEATH(
        {
            GameRoots first(InFolder(dir));
            GameRoots second(InFolder(dir));
        },
        "already up");
    EXPECT_DEATH(
        {
            GameRoots roots(InFolder(dir));
            Runtime rt;
            Boot(rt);
            rt.Scenes().LoadScene(0);  // the entry scene again: its objects would be a second set
            rt.Step(0.016);
            rt.Step(0.016);
        },
        "already held");
    EXPECT_DEATH(
        {
            Runtime rt;
            GameObject::Create("Game Manager")->AddComponent<GameManager>();
        },
        "none are up");
}

// The art, the sounds and the ad service are never made on first use: with nothing installed each
// accessor stops the program and says what is missing.
TEST(GameRootsDeathTest, WithNothingInstalledTheArtSoundsAndAdServiceStopTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(GameRoots::Current(), nullptr);
    EXPECT_DEATH((void)GameArt::Instance(), "GameArt::Instance\\(\\): no pictures are installed");
    EXPECT_DEATH((void)GameSounds::Instance(), "GameSounds::Instance\\(\\): no sounds are installed");
    EXPECT_DEATH((void)ads::RewardedAd::Instance(),
                 "RewardedAd::Instance\\(\\): no rewarded-video service is installed");
}

// A test installs them as the roots do: the accessors serve its parts while it holds them and stop
// again once they go, and a second set, beside its own or beside the roots', stops the program.
TEST(GameRootsDeathTest, AnInstalledPartIsServedWhileHeldAndNeverBesideASecond) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        const ads::RewardedAd::Installation ad;
        const GameSounds::Installation sounds;
        const GameArt::Installation art;
        EXPECT_EQ(&ads::RewardedAd::Instance(), &ad.get());
        EXPECT_EQ(&GameSounds::Instance(), &sounds.get());
        EXPECT_EQ(&GameArt::Instance(), &art.get());
        EXPECT_DEATH({ const ads::RewardedAd::Installation second; }, "already installed");
        EXPECT_DEATH({ const GameSounds::Installation second; }, "already installed");
        EXPECT_DEATH({ const GameArt::Installation second; }, "already installed");
    }
    EXPECT_DEATH((void)ads::RewardedAd::Instance(), "no rewarded-video service is installed");
    EXPECT_DEATH((void)GameSounds::Instance(), "no sounds are installed");
    EXPECT_DEATH((void)GameArt::Instance(), "no pictures are installed");

    e2e::TempDir dir;
    GameRoots roots(InFolder(dir));
    EXPECT_DEATH({ const ads::RewardedAd::Installation second; }, "already installed");
    EXPECT_DEATH({ const GameSounds::Installation second; }, "already installed");
    EXPECT_DEATH({ const GameArt::Installation second; }, "already installed");
}

}  // namespace
