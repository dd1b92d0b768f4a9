// The service facades over the Dummy family (the desktop game's) and over a recording family that
// shows what reaches the native side.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "kestrel/RecordingFamily.h"
#include "kestrel/api/CloudSync.h"
#include "kestrel/api/EventName.h"
#include "kestrel/api/FacebookTool.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/api/KestrelSDK.h"
#include "kestrel/api/LogEvent.h"
#include "kestrel/api/PromotionTool.h"
#include "kestrel/common/ValueTypeError.h"
#include "kestrel/dummy/CloudSyncClient.h"
#include "support/TempDir.h"

using namespace Quillon::Kestrel;
using kestrel_test::Calls;
using kestrel_test::Json;

namespace {

// The facades are process-wide and keep their first implementations, so without a shutdown the
// next test's Initialize would be ignored. Install(nullptr) takes the recording family out again,
// and clearing the capture hook drops a lambda that refers to locals of a finished test.
void ShutdownFacades() {
    Api::FirebaseTool::Instance().Shutdown();
    Api::FacebookTool::Instance().Shutdown();
    Api::GameCenter::Instance().Shutdown();
    Common::ServiceFamily::Install(nullptr);
    Api::PromotionTool::SetScreenCapture(nullptr);
}

// The Runtime member is built before SetUp and destroyed after TearDown, so it is there for the
// whole test, including both shutdowns.
class DummyFacades : public ::testing::Test {
  protected:
    void SetUp() override { ShutdownFacades(); }
    void TearDown() override { ShutdownFacades(); }

    engine::Runtime rt;
};

class RecordedFacades : public DummyFacades {
  protected:
    // The base SetUp has to come first: it calls Install(nullptr), which would remove the
    // recording family again if the order were reversed.
    void SetUp() override {
        DummyFacades::SetUp();
        Common::ServiceFamily::Install(std::make_unique<kestrel_test::RecordingFamily>(calls));
    }

    // Shared with the installed family, which appends one text per native call; the tests compare
    // the whole list, so order and surplus calls count too.
    Calls calls = std::make_shared<std::vector<std::string>>();
};

TEST_F(DummyFacades, RemoteConfigGivesTheDefaultsByKind) {
    Json defaults = Json::object();
    // The C++ type of each value decides its JSON kind, and the getters go by that kind. Both
    // integer widths are read with GetRemoteConfigLong, float and double with
    // GetRemoteConfigDouble; 1.5f is exact in binary, so widening it to double loses nothing.
    defaults["RewardAdAmount"] = int32_t{200};
    defaults["Big"] = int64_t{1} << 40;
    defaults["Rate"] = 0.25;
    defaults["Ratio"] = 1.5f;
    defaults["ShareUrl"] = "https://example.com/t";
    defaults["Empty"] = "";
    defaults["On"] = true;
    Api::KestrelSDK::Initialize(true, defaults);

    auto& fb = Api::FirebaseTool::Instance();
    EXPECT_EQ(fb.GetRemoteConfigLong("RewardAdAmount"), 200);
    // 1 << 40 is 1,099,511,627,776, which needs more than 32 bits, so a getter that narrowed the
    // value would fail here.
    EXPECT_EQ(fb.GetRemoteConfigLong("Big"), int64_t{1} << 40);
    EXPECT_EQ(fb.GetRemoteConfigLong("Missing"), 0);
    EXPECT_EQ(fb.GetRemoteConfigLong("ShareUrl"), 0);  // another kind reads as 0
    EXPECT_DOUBLE_EQ(fb.GetRemoteConfigDouble("Rate"), 0.25);
    EXPECT_DOUBLE_EQ(fb.GetRemoteConfigDouble("Ratio"), 1.5);
    // An integer is not converted for the double getter: 200 reads as 0.0.
    EXPECT_DOUBLE_EQ(fb.GetRemoteConfigDouble("RewardAdAmount"), 0.0);
    EXPECT_EQ(fb.GetRemoteConfigString("ShareUrl"), "https://example.com/t");
    EXPECT_EQ(fb.GetRemoteConfigString("Empty"), "");
    EXPECT_EQ(fb.GetRemoteConfigString("Missing"), "");
    EXPECT_TRUE(fb.GetRemoteConfigBool("On"));
    EXPECT_FALSE(fb.GetRemoteConfigBool("Missing"));
    // The bool and string getters are stricter than the number getters: a value of another kind
    // throws, and just a missing key gives false or empty text.
    EXPECT_THROW(fb.GetRemoteConfigBool("ShareUrl"), Common::ValueTypeError);
    EXPECT_THROW(fb.GetRemoteConfigString("RewardAdAmount"), Common::ValueTypeError);
}

TEST_F(DummyFacades, BeforeInitializeTheFacadesAnswerEmpty) {
    auto& fb = Api::FirebaseTool::Instance();
    EXPECT_EQ(fb.Bridge(), nullptr);
    EXPECT_EQ(fb.GetRemoteConfigLong("RewardAdAmount"), 0);
    EXPECT_EQ(fb.GetRemoteConfigString("ShareUrl"), "");
    EXPECT_FALSE(Api::GameCenter::Instance().IsActive());
    Api::GameCenter::Instance().SubmitScore("board", 5);  // no client: nothing happens
    Api::CloudSync* cloud = Api::CloudSync::Instance();
    ASSERT_NE(cloud, nullptr);
    EXPECT_FALSE(cloud->Enabled());
    // The store exists before Initialize but is not enabled, so this write is dropped and the read
    // below gives 0, not 5.
    cloud->SetLong("player.gold", 5);
    EXPECT_EQ(cloud->GetLong("player.gold"), 0);
}

TEST_F(DummyFacades, DefaultsFromATextResource) {
    const std::string text = R"({"DailyReward": 100, "ShareUrl": "u"})";
    Api::KestrelSDK::Initialize(true, &text);
    EXPECT_EQ(Api::FirebaseTool::Instance().GetRemoteConfigLong("DailyReward"), 100);
    EXPECT_EQ(Api::FirebaseTool::Instance().GetRemoteConfigString("ShareUrl"), "u");
}

TEST_F(DummyFacades, DefaultsTextThatIsNotAnObjectGivesNoDefaults) {
    engine::LogCapture log;
    // This text is cut short, so it does not even parse. The facade must still get its bridge,
    // just without defaults, and the reason goes to the log.
    const std::string text = "[1, 2";
    Api::KestrelSDK::Initialize(true, &text);
    EXPECT_NE(Api::FirebaseTool::Instance().Bridge(), nullptr);
    EXPECT_EQ(Api::FirebaseTool::Instance().GetRemoteConfigLong("DailyReward"), 0);
    EXPECT_TRUE(log.Contains("not a JSON object"));
    // Without this shutdown the bridge from the first Initialize would still be there, and the
    // last check would pass whatever the null text did.
    Api::FirebaseTool::Instance().Shutdown();
    // The cast selects the overload that takes a pointer to text; a null pointer means no
    // defaults.
    Api::KestrelSDK::Initialize(true, static_cast<const std::string*>(nullptr));
    EXPECT_NE(Api::FirebaseTool::Instance().Bridge(), nullptr);
}

TEST_F(RecordedFacades, SecondInitializeKeepsTheFirstImplementations) {
    Json defaults = {{"RewardAdAmount", 200}};
    Api::KestrelSDK::Initialize(true, defaults);
    auto* firebase = Api::FirebaseTool::Instance().Bridge();
    auto* facebook = Api::FacebookTool::Instance().Bridge();
    auto* gameCenter = Api::GameCenter::Instance().Client();
    // Both arguments differ from the first call, so the unchanged value 200 and the three recorded
    // calls show that neither of them got through.
    Api::KestrelSDK::Initialize(false, Json{{"RewardAdAmount", 1}});

    EXPECT_EQ(Api::FirebaseTool::Instance().Bridge(), firebase);
    EXPECT_EQ(Api::FacebookTool::Instance().Bridge(), facebook);
    EXPECT_EQ(Api::GameCenter::Instance().Client(), gameCenter);
    EXPECT_EQ(Api::FirebaseTool::Instance().GetRemoteConfigLong("RewardAdAmount"), 200);
    const std::vector<std::string> expected = {
        R"(firebase.initialize {"RewardAdAmount":200})",
        "facebook.initialize",
        "gamecenter.initialize true",
    };
    EXPECT_EQ(*calls, expected);
}

TEST_F(RecordedFacades, GameCenterForwardsEveryOperation) {
    Api::GameCenter::Instance().Initialize(true);
    auto& gc = Api::GameCenter::Instance();
    gc.ShowAchievements();
    gc.AchievementUnlock("ach_1");
    gc.AchievementIncrement("ach_2", 1, 10);
    gc.AchievementSteps("ach_3", 4, 10);
    gc.ShowAllLeaderboards();
    gc.ShowLeaderboard("board_easy");
    // 5,000,000,000 is above the largest unsigned 32-bit value, 4,294,967,295, so a score narrowed
    // on its way would be recorded as another number.
    gc.SubmitScore("board_easy", int64_t{5'000'000'000});
    gc.Save("Game Manager", "saveddata", "{}");
    gc.Load("Game Manager", "saveddata");
    const std::vector<std::string> expected = {
        "gamecenter.initialize true",     "showAchievements",
        "achievementUnlock ach_1",        "achievementIncrement ach_2 1 10",
        "achievementSteps ach_3 4 10",    "showAllLeaderboards",
        "showLeaderboard board_easy",     "submitScore board_easy 5000000000",
        "save Game Manager saveddata {}", "load Game Manager saveddata",
    };
    EXPECT_EQ(*calls, expected);
    // The cast holds because the client was made by the installed RecordingFamily. Changing its
    // flag directly shows that IsActive asks the client at each call instead of keeping an earlier
    // answer.
    auto* client = static_cast<kestrel_test::RecordingGameCenter*>(gc.Client());
    EXPECT_FALSE(gc.IsActive());
    client->active = true;
    EXPECT_TRUE(gc.IsActive());
}

TEST_F(RecordedFacades, EventReachesBothAnalyticsServicesWithItsParameters) {
    Api::KestrelSDK::Initialize(true, Json());
    // Drops the calls recorded by Initialize, so that the list below holds nothing but events.
    calls->clear();
    engine::LogCapture log;
    Api::LogEvent("AdsReward").Param("amount", 200).Send();
    // The ready-made events send themselves; only an event built with Param needs the closing
    // Send().
    Api::LogEvent::AchievedLevel(7);
    Api::LogEvent::CompletedTutorial("tutorial");
    // Each event goes to Firebase first and to Facebook second, with the same name and parameters,
    // before the next event starts.
    const std::vector<std::string> expected = {
        R"(firebase.logEvent AdsReward {"amount":200})",
        R"(facebook.logEvent AdsReward {"amount":200})",
        R"(firebase.logEvent fb_mobile_level_achieved {"fb_level":7})",
        R"(facebook.logEvent fb_mobile_level_achieved {"fb_level":7})",
        R"(firebase.logEvent fb_mobile_tutorial_completion {"fb_content_id":"tutorial"})",
        R"(facebook.logEvent fb_mobile_tutorial_completion {"fb_content_id":"tutorial"})",
    };
    EXPECT_EQ(*calls, expected);
    EXPECT_TRUE(log.Contains("AdsReward"));
}

TEST(LogEventParams, KeepKindsAndRefuseARepeatedKey) {
    engine::LogCapture log;
    Api::LogEvent event("StageEnd_Easy");
    event.Param("level", 3)
        .Param("GainGold", int64_t{40})
        .Param("Mode", "Easy")
        .Param("rate", 0.5)
        .Param("on", true);
    // The repeated key is refused, not overwritten: level stays 3, and the log tells that it was
    // given twice.
    event.Param("level", 9);
    // Comparing the dumped text also fixes the order of the parameters, which is the order they
    // were added in, and their kinds: 40 stays a number and true is not turned into text.
    EXPECT_EQ(event.Params().dump(), R"({"level":3,"GainGold":40,"Mode":"Easy","rate":0.5,"on":true})");
    EXPECT_TRUE(log.Contains("given twice"));
    EXPECT_TRUE(Api::LogEvent("x").Params().empty());
    EXPECT_STREQ(Api::EventName::UnlockedAchievement, "fb_mobile_achievement_unlocked");
}

TEST_F(DummyFacades, CloudStoreKeepsValuesByKind) {
    Api::CloudSync* cloud = Api::CloudSync::Instance();
    ASSERT_NE(cloud, nullptr);
    // The object's name matters, since messages from the native side are addressed to it, as
    // CloudChangeNotice does below.
    EXPECT_EQ(cloud->gameObject().name(), "CloudSync");
    cloud->Initialize();
    EXPECT_TRUE(cloud->Enabled());
    cloud->SetLong("player.gold", 5);
    cloud->SetBool("player.tutorial", true);
    cloud->SetDouble("d", 2.5);
    cloud->SetString("quest.questclear", "[]");
    EXPECT_EQ(cloud->GetLong("player.gold"), 5);
    EXPECT_TRUE(cloud->GetBool("player.tutorial"));
    EXPECT_DOUBLE_EQ(cloud->GetDouble("d"), 2.5);
    EXPECT_EQ(cloud->GetString("quest.questclear"), "[]");
    EXPECT_EQ(cloud->GetString("missing"), "");
    EXPECT_EQ(cloud->GetLong("missing"), 0);
    // As with the remote configuration, a value of another kind throws here, while a missing key
    // reads as empty or 0.
    EXPECT_THROW(cloud->GetBool("player.gold"), Common::ValueTypeError);
    EXPECT_THROW(cloud->GetString("player.gold"), Common::ValueTypeError);
    cloud->SetString("player.gold", "7");  // a new kind replaces the old value
    EXPECT_EQ(cloud->GetString("player.gold"), "7");
    cloud->Initialize();  // a second start keeps the values
    EXPECT_EQ(cloud->GetString("player.gold"), "7");
}

// One message text and the keys it should raise, in order and with repeats kept.
struct ChangeNotice {
    const char* payload;
    std::vector<std::string> raised;
};

class CloudChangeNotice : public ::testing::TestWithParam<ChangeNotice> {};

// The payload goes the whole way from SendMessage through OnValueChanged to the subscriber.
// SendMessage must report true for a malformed payload as well, because the message was delivered
// even if it raises nothing.
TEST_P(CloudChangeNotice, RaisesOneEventPerKeyOfAListOfTexts) {
    engine::Runtime rt;
    Api::CloudSync* cloud = Api::CloudSync::Instance();
    cloud->Initialize();
    std::vector<std::string> raised;
    cloud->ValueChangedEvent.Subscribe([&](const std::string& key) { raised.push_back(key); });
    // The native half answers through a message to the store's object.
    EXPECT_TRUE(engine::SendMessage("CloudSync", "OnValueChanged", GetParam().payload));
    EXPECT_EQ(raised, GetParam().raised);
}

// A list is taken whole or not at all: in ["player.gold", 3] the number spoils the list, so the
// valid key before it is not raised either. A bare text, an object, broken JSON and an empty
// payload raise nothing.
INSTANTIATE_TEST_SUITE_P(Payloads, CloudChangeNotice,
                         ::testing::Values(ChangeNotice{R"(["player.gold","quest.gamecount","player.gold"])",
                                                        {"player.gold", "quest.gamecount", "player.gold"}},
                                           ChangeNotice{"[]", {}}, ChangeNotice{R"("player.gold")", {}},
                                           ChangeNotice{R"(["player.gold", 3])", {}},
                                           ChangeNotice{R"({"a":"b"})", {}}, ChangeNotice{"not json", {}},
                                           ChangeNotice{"", {}}));

class PromotionFacade : public RecordedFacades {
  protected:
    void SetUp() override {
        RecordedFacades::SetUp();
        dir = folder_.Path();
        // Screenshots are looked for in the data folder, so it points to this test's own temporary
        // folder.
        engine::Paths::SetDataDir(dir.string());
        tool = Api::PromotionTool::Instance();
        ASSERT_NE(tool, nullptr);
        tool->Initialize();
    }
    void TearDown() override {
        engine::Paths::SetDataDir("");
        RecordedFacades::TearDown();
    }

    testsupport::TempDir folder_;
    std::filesystem::path dir;
    Api::PromotionTool* tool = nullptr;
};

TEST_F(PromotionFacade, StorePagesAndSharing) {
    tool->OpenStoreAppPage(true);
    tool->OpenStoreDeveloperPage();  // no remote configuration yet: empty address
    // Starts Firebase alone, not the whole SDK, so that a single initialize line appears in the
    // expected calls.
    Api::FirebaseTool::Instance().Initialize(Json{{"DeveloperPageGoogle", "https://dev.example/page"}});
    tool->OpenStoreDeveloperPage();
    // A plain message uses the same native call as a picture, with (none) recorded in place of the
    // path.
    tool->ShareMessage("Torello", "hello");
    const std::vector<std::string> expected = {
        "openStoreAppPage true",
        "openStoreDeveloperPage (none)",
        R"(firebase.initialize {"DeveloperPageGoogle":"https://dev.example/page"})",
        "openStoreDeveloperPage https://dev.example/page",
        "shareImage Torello | hello | (none)",
    };
    EXPECT_EQ(*calls, expected);
}

TEST_F(PromotionFacade, SharesTheCapturedScreenOnceItAppears) {
    const std::string path = (dir / "screenshot.png").string();
    { std::ofstream(path) << "old"; }  // a capture from before must not be shared
    std::string asked;
    int captures = 0;
    Api::PromotionTool::SetScreenCapture([&](const std::string& p) {
        asked = p;
        ++captures;
    });
    // The old file is deleted at once, before the hook's picture can exist. From then on a file at
    // this path can only be the new capture, which is what the tool waits for while frames are
    // stepped.
    tool->ShareCurrentScreen("Torello", "look");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(asked, path);
    EXPECT_TRUE(tool->IsCapturing());
    tool->ShareCurrentScreen("Torello", "again");  // ignored while a capture runs
    EXPECT_EQ(captures, 1);
    // Two frames pass without a file: nothing may be shared yet, and the capture goes on.
    rt.Step(0.1);
    rt.Step(0.1);
    EXPECT_TRUE(calls->empty());
    { std::ofstream(path) << "png"; }  // the platform writes the picture a few frames later
    rt.Step(0.1);
    EXPECT_FALSE(tool->IsCapturing());
    ASSERT_EQ(calls->size(), 1u);
    // The text is "look" from the first request; the ignored second one left no trace.
    EXPECT_EQ(calls->front(), "shareImage Torello | look | " + path);
}

TEST_F(PromotionFacade, GivesUpSilentlyWhenNoCaptureAppears) {
    int captures = 0;
    Api::PromotionTool::SetScreenCapture([&](const std::string&) { ++captures; });
    tool->ShareCurrentScreen("Torello", "look");
    // 49 steps of 0.1 s make 4.9 s, when the tool must still be waiting; three more make 5.2 s,
    // when it must have stopped. The limit is thus bracketed, not hit exactly, which leaves room
    // for rounding in the summed steps.
    for (int i = 0; i < 49; ++i) rt.Step(0.1);
    EXPECT_TRUE(tool->IsCapturing());
    for (int i = 0; i < 3; ++i) rt.Step(0.1);
    EXPECT_FALSE(tool->IsCapturing());
    EXPECT_TRUE(calls->empty());
    tool->ShareCurrentScreen("Torello", "look");  // a new capture may start now
    EXPECT_EQ(captures, 2);
}

}  // namespace
