/*
 * Checks how the config's values travel to the remote service and back. Init passes the defaults
 * to FirebaseTool's bridge under the service's keys, and ReadFromFirebase then copies the answers
 * into the fields, keeping a field's value when a number is out of range. FirebaseTool is one
 * shared instance, so tests with remote values call UseRemoteService first, then Init, then
 * ReadFromFirebase. The last steps follow the values on into the reward button and the daily
 * reward, and the log lines for rejected values are checked as well.
 */
#include "rewards/FirebaseConfig.h"

#include <gtest/gtest.h>

#include "RemoteServiceFamily.h"
#include "WallClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/util/LogWrapper.h"
#include "rewards/DailyLoginRewardManager.h"
#include "rewards/RewardVideoAdsButton.h"

using Json = nlohmann::ordered_json;
using Quillon::Kestrel::Api::FirebaseTool;
using rewards_test::ShutdownFacades;
using rewards_test::UseRemoteService;

namespace {

// Both the service and the log function live in singletons that outlast a test, so they are reset
// on each side of it; otherwise one test's remote values would leak into the next.
class FirebaseConfigTest : public ::testing::Test {
  protected:
    // The game manager routes the game's log lines to the platform log; so does this fixture.
    void SetUp() override {
        ShutdownFacades();
        LogWrapper::Instance().SetExtLogFunc([](const std::string& line) { engine::Log::Info(line); });
    }
    void TearDown() override {
        ShutdownFacades();
        LogWrapper::Instance().SetExtLogFunc(nullptr);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so game objects created
    // in a test body have a runtime throughout.
    engine::Runtime rt_;
};

// Amounts and fixed texts are compared with literals, so changing one of those defaults fails
// here. Ad units and links are compared with a freshly built config, so they can be edited without
// touching the tests.
void ExpectDefaults(const FirebaseConfig& c) {
    const FirebaseConfig d;
    EXPECT_EQ(c.RewardAdAmount, 200);
    EXPECT_EQ(c.DailyReward, 200);
    EXPECT_EQ(c.Editor_Rewardad, "unused");
    EXPECT_EQ(c.Etc_Rewardad, "unexpected_platform");
    EXPECT_EQ(c.PromotionButton, "");
    EXPECT_EQ(c.Android_Rewardad, d.Android_Rewardad);
    EXPECT_EQ(c.iOS_Rewardad, d.iOS_Rewardad);
    EXPECT_EQ(c.ShareUrl, d.ShareUrl);
    EXPECT_EQ(c.DevPageGoogle, d.DevPageGoogle);
    EXPECT_EQ(c.DevPageApple, d.DevPageApple);
    EXPECT_EQ(c.CloudAnswerTimeout, 20);
}

TEST_F(FirebaseConfigTest, InitHandsTheDefaultsInTheServiceKeyOrder) {
    FirebaseConfig config;
    config.Init();
    // The cast gives null if another kind of bridge is installed, so the assertion has to come
    // before the first use of Defaults().
    auto* bridge =
        dynamic_cast<Quillon::Kestrel::Dummy::FirebaseToolBridge*>(FirebaseTool::Instance().Bridge());
    ASSERT_NE(bridge, nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : bridge->Defaults().items()) keys.push_back(key);
    // The order is part of the check: the list is not alphabetical, so a container that sorts its
    // keys would fail. Two keys differ from their fields, DeveloperPageGoogle for DevPageGoogle
    // and DeveloperPageApple for DevPageApple.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"RewardAdAmount", "DailyReward", "Android_Rewardad", "iOS_Rewardad",
                                        "ShareUrl", "PromotionButton", "DeveloperPageGoogle",
                                        "DeveloperPageApple", "CloudAnswerTimeout"}));
    EXPECT_TRUE(bridge->Defaults()["RewardAdAmount"].is_number_integer());
    EXPECT_EQ(bridge->Defaults()["DeveloperPageGoogle"], config.DevPageGoogle);
}

TEST_F(FirebaseConfigTest, WithoutRemoteOverridesEveryFieldKeepsItsDefault) {
    FirebaseConfig config;
    // Checked before Init too, which shows that the defaults come from construction and not from
    // the service.
    ExpectDefaults(config);
    config.Init();
    config.ReadFromFirebase();
    ExpectDefaults(config);
}

TEST_F(FirebaseConfigTest, RemoteValuesReplaceTheFieldsThatHaveAKey) {
    UseRemoteService({{"RewardAdAmount", 500},
                      {"DailyReward", 100},
                      {"Android_Rewardad", "unit-7"},
                      {"ShareUrl", "https://example.org/torello"},
                      {"PromotionButton", R"([{"image":"a.png"}])"},
                      {"DeveloperPageGoogle", "https://example.org/dev"},
                      {"CloudAnswerTimeout", 45}});
    FirebaseConfig config;
    config.Init();
    config.ReadFromFirebase();
    EXPECT_EQ(config.RewardAdAmount, 500);
    EXPECT_EQ(config.DailyReward, 100);
    EXPECT_EQ(config.Android_Rewardad, "unit-7");
    EXPECT_EQ(config.ShareUrl, "https://example.org/torello");
    EXPECT_EQ(config.PromotionButton, R"([{"image":"a.png"}])");
    EXPECT_EQ(config.DevPageGoogle, "https://example.org/dev");
    EXPECT_EQ(config.CloudAnswerTimeout, 45);
    EXPECT_EQ(config.DevPageApple, FirebaseConfig().DevPageApple);  // not overridden
    EXPECT_EQ(config.Editor_Rewardad, "unused");                    // no remote key
}

// A remote number outside what makes sense for its field keeps the field's value, with a line: a
// negative reward would take gold away, a huge one would narrow to -1.
TEST_F(FirebaseConfigTest, RemoteNumbersOutOfRangeKeepTheDefaults) {
    UseRemoteService(
        {{"RewardAdAmount", -1}, {"DailyReward", -50}, {"CloudAnswerTimeout", int64_t{4294967295}}});
    FirebaseConfig config;
    config.Init();
    // Capturing starts after Init, so the lines found below come from the read alone.
    engine::LogCapture log;
    config.ReadFromFirebase();
    ExpectDefaults(config);
    EXPECT_TRUE(log.Contains("FirebaseConfig: DailyReward = -50 is outside 0..100000; kept 200"))
        << log.Text();
    EXPECT_TRUE(log.Contains("CloudAnswerTimeout = 4294967295 is outside")) << log.Text();

    // The low 32 bits of 1 << 40 are all zero, so narrowing before the range check would store 0
    // instead of keeping 200. A timeout of 0 is refused although a daily reward may be 0: each
    // field has its own range.
    UseRemoteService(
        {{"RewardAdAmount", int64_t{1} << 40}, {"DailyReward", 100000}, {"CloudAnswerTimeout", 0}});
    FirebaseConfig edges;
    edges.Init();
    edges.ReadFromFirebase();
    EXPECT_EQ(edges.RewardAdAmount, 200);
    EXPECT_EQ(edges.DailyReward, 100000);  // the edge itself is taken
    EXPECT_EQ(edges.CloudAnswerTimeout, 20);
}

TEST_F(FirebaseConfigTest, RemoteAmountsReachTheButtonAndTheDailyReward) {
    UseRemoteService({{"RewardAdAmount", 500}, {"DailyReward", 100}});
    FirebaseConfig config;
    config.Init();
    config.ReadFromFirebase();

    auto* button = engine::GameObject::Create("VideoButton")
                       ->AddComponent<RewardVideoAdsButton>(
                           RewardVideoAdsButton::Services{nullptr, nullptr, &config, {}});
    rt_.Step(0.1);
    EXPECT_EQ(button->RewardAmountText(), "500");

    rewards_test::WallClock clock;
    DailyLoginRewardManager daily;
    daily.SetFirebaseConfig(&config);
    std::vector<int> amounts;
    // Each pass asks for the reward and then moves the clock on by exactly one day, so the days
    // follow without a gap. From the remote base of 100 the amount grows by 20 a day: 100, 120,
    // 140, 160.
    for (int i = 0; i < 4; ++i) {
        amounts.push_back(daily.GetReward());
        clock.Advance(engine::TimeSpan(24, 0, 0));
    }
    EXPECT_EQ(amounts, (std::vector<int>{100, 120, 140, 160}));
}

TEST_F(FirebaseConfigTest, ValueOfTheWrongKindKeepsTheFieldAndIsReported) {
    // The two wrong kinds end differently: a number under a text key leaves the field alone, while
    // text under a number key is answered with 0, which passes the range check and replaces the
    // 200.
    UseRemoteService({{"ShareUrl", 12}, {"RewardAdAmount", "lots"}, {"DailyReward", 300}});
    engine::LogCapture log;
    FirebaseConfig config;
    config.Init();
    config.ReadFromFirebase();
    EXPECT_EQ(config.ShareUrl, FirebaseConfig().ShareUrl);
    EXPECT_TRUE(log.Contains("FirebaseConfig: ShareUrl kept its value"));
    EXPECT_EQ(config.RewardAdAmount, 0);  // the service answers 0 for a long it does not have
    EXPECT_EQ(config.DailyReward, 300);   // the other keys are still read
}

// Narrowed to its low 32 bits this would be 500; it is out of range, so the default stays.
TEST_F(FirebaseConfigTest, LongBeyondThirtyTwoBitsKeepsTheDefault) {
    // The value is 4294967296 + 500. Since 500 is an acceptable reward, only a check on the full
    // 64-bit number can refuse it.
    UseRemoteService({{"RewardAdAmount", int64_t{0x1'0000'01F4}}});
    FirebaseConfig config;
    config.Init();
    config.ReadFromFirebase();
    EXPECT_EQ(config.RewardAdAmount, 200);
}

}  // namespace
