// The application root on a real preference store file: where the first and later starts go, the
// end-of-run save, the snapshot bridge and the rewarded-video payout.

#include "shell/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/PreferenceStore.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "rewards/FirebaseConfig.h"
#include "shell/EntryScene.h"
#include "shell/GameRoots.h"
#include "shell/SceneType.h"
#include "shell/art/ArtCache.h"
#include "support/RunGame.h"

using namespace engine;

namespace {

// Each run builds the game's roots (the preference store of the test's folder first) before its
// runtime, and tears them down after it.
class GameManagerTest : public testing::Test {
  protected:
    void SetUp() override { StartRoots(); }
    void TearDown() override { roots_.reset(); }

    void StartRoots() {
        Paths::SetDataDir(dir_.Path());
        GameRoots::Options options;
        options.preferencesPath = PreferenceStore::DefaultPath();
        options.artCacheRoot = std::string(TORELLO_BIN_DIR) + "/test-art-cache";
        options.artCacheRevision = ArtCache::BuildRevision();
        roots_.emplace(std::move(options));
    }

    // One run of the application up to the first scene after the entry scene.
    static void Boot(Runtime& rt) {
        for (int i = 0; i < 4; ++i) rt.Scenes().Register(i, ToString(static_cast<SceneType>(i)), nullptr);
        rt.Scenes().Register(0, "Entry", BuildEntryScene);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);  // the entry scene is built at the end of this frame
        rt.Step(0.016);  // the manager starts up and asks for the next scene
        rt.Step(0.016);
    }

    e2e::TempDir dir_;
    std::optional<GameRoots> roots_;
};

TEST_F(GameManagerTest, FirstStartOpensTheTutorialLaterStartsTheMenu) {
    {
        Runtime rt;
        Boot(rt);
        GameManager* gm = GameManager::Instance();
        ASSERT_TRUE(gm->Started());
        EXPECT_EQ(gm->CurrentScene, SceneType::Tutorial);
        EXPECT_EQ(rt.Scenes().ActiveSceneIndex(), 3);
        gm->player().CompleteTutorial();
        rt.NotifyApplicationQuit();  // the end of the run saves progress, then settings
    }
    EXPECT_TRUE(Prefs().HasKey("player"));
    EXPECT_TRUE(Prefs().HasKey("settings"));
    roots_.reset();
    StartRoots();
    Runtime rt;
    Boot(rt);
    EXPECT_EQ(GameManager::Instance()->CurrentScene, SceneType::MainMenu);
    EXPECT_EQ(GameManager::Instance()->player().Gold(), 300);
}

TEST_F(GameManagerTest, SnapshotLoadWithUnusablePayloadsStillCompletesAndChangesNothing) {
    Runtime rt;
    Boot(rt);
    GameManager* gm = GameManager::Instance();
    const int gold = gm->player().Gold();
    for (const char* payload : {"", "not json", "[1]", R"({"data": 5})", R"({"data": "[]"})"}) {
        gm->LoadFromCloud();
        EXPECT_TRUE(gm->loadSave()->IsRequestOpen()) << payload;
        gm->LoadFromCloud();  // refused while the first is open
        EXPECT_TRUE(SendMessage(GameManager::kObjectName, "OnGameCenterLoad", payload));
        for (int i = 0; i < 60; ++i) rt.Step(0.05);
        EXPECT_FALSE(gm->loadSave()->IsRequestOpen()) << payload;
        EXPECT_EQ(gm->player().Gold(), gold);
    }
}

TEST_F(GameManagerTest, VideoRewardWithoutAHandlerStillPaysAndSaves) {
    Runtime rt;
    Boot(rt);
    GameManager* gm = GameManager::Instance();
    gm->rewardHandler_ = nullptr;
    const int before = gm->player().Gold();
    gm->OnVideoAdsRewardTest();
    EXPECT_EQ(gm->player().Gold(), before + gm->firebaseConfig().RewardAdAmount);
    EXPECT_NE(Prefs().GetString("player").find(std::to_string(before + gm->firebaseConfig().RewardAdAmount)),
              std::string::npos);

    int shownAmount = 0;
    gm->rewardHandler_ = [&](RewardWindowRewardType rt, int v) {
        EXPECT_EQ(rt, RewardWindowRewardType::Ads);
        shownAmount = v;
    };
    gm->OnVideoAdsReward(nullptr, nullptr);
    EXPECT_EQ(shownAmount, gm->firebaseConfig().RewardAdAmount);
}

struct CommaCase {
    int value;
    const char* text;
};

class CommaString : public testing::TestWithParam<CommaCase> {};

TEST_P(CommaString, GroupsThousands) {
    EXPECT_EQ(GameManager::ConvIntToCommaString(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, CommaString,
                         testing::Values(CommaCase{0, "0"}, CommaCase{7, "7"}, CommaCase{1000, "1,000"},
                                         CommaCase{-1234, "-1,234"}, CommaCase{1234567, "1,234,567"},
                                         CommaCase{2147483647, "2,147,483,647"}));

}  // namespace
