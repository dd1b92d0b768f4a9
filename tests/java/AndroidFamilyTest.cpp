// Each operation of the Android family reaches the native class's method with the right JNI
// signature and argument values, call by call.

#include <gtest/gtest.h>

#include <functional>

#include "JavaTestSupport.h"
#include "java/JavaClass.h"
#include "kestrel/android/CloudSyncClient.h"
#include "kestrel/android/FacebookToolBridge.h"
#include "kestrel/android/FirebaseToolBridge.h"
#include "kestrel/android/GameCenterClient.h"
#include "kestrel/android/PromotionToolBridge.h"

namespace {

using javatest::Json;
using namespace Quillon::Kestrel::Android;

// Dotted names, as the recorded calls carry them under "class" and as JavaClass takes them. The
// descriptors spell the same classes with slashes.
constexpr const char* kFirebase = "com.quillon.kestrel.FirebaseTool";
constexpr const char* kFacebook = "com.quillon.kestrel.FacebookTool";
constexpr const char* kGameCenter = "com.quillon.kestrel.GameCenter";
constexpr const char* kPromotion = "com.quillon.kestrel.PromotionTool";

// Building a Family already calls Java: firebase, facebook and gameCenter each fetch their
// instance, in that member order, and promotion fetches nothing.
// EachToolIsTakenFromItsGetInstanceOnce checks that order, so moving a member means changing that
// test too.
struct Family {
    FirebaseToolBridge firebase;
    FacebookToolBridge facebook;
    GameCenterClient gameCenter;
    PromotionToolBridge promotion;
};

// One row of the table: act must cause exactly one Java call, and the last four fields describe
// that call in full. The const char* fields are kept as pointers, so they need text that lives as
// long as the tests, such as literals.
struct CallCase {
    const char* name;
    // Returns nothing, so the getter rows check only the call that goes out;
    // RemoteValuesComeBackInTheirTypes checks what comes back.
    std::function<void(Family&)> act;
    const char* className;
    const char* method;
    const char* descriptor;
    // One element per Java parameter, in order. Objects appear as small descriptions, such as
    // {"bundle": [...]}, and a Java null as JSON null.
    Json args;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the struct's raw
// bytes.
void PrintTo(const CallCase& c, std::ostream* os) {
    *os << c.name;
}

// Expected form of a Bundle argument: the list of puts that filled it. No puts gives {"bundle":
// []}, which is not the same as a null argument.
Json Bundle(Json puts) {
    return Json{{"bundle", std::move(puts)}};
}
// Picks the descriptor from the method name, so Put("putLong", "amount", 200) expects
// "(Ljava/lang/String;J)V". Any name other than putLong and putDouble gets the String form, so a
// further kind of put needs its own branch. The string_view makes == compare text rather than
// pointers.
Json Put(const char* method, Json key, Json value) {
    const char* descriptor = std::string_view(method) == "putLong" ? "(Ljava/lang/String;J)V"
                             : std::string_view(method) == "putDouble"
                                 ? "(Ljava/lang/String;D)V"
                                 : "(Ljava/lang/String;Ljava/lang/String;)V";
    return Json{{"method", method},
                {"descriptor", descriptor},
                {"args", Json::array({std::move(key), std::move(value)})}};
}

class AndroidFamilyCall : public javatest::JavaTest, public testing::WithParamInterface<CallCase> {
  protected:
    void SetUp() override {
        JavaTest::SetUp();
        family_ = std::make_unique<Family>();
        // Drops the getInstance calls that building the family has just recorded; otherwise the
        // test would find more than the one call it asks for.
        javatest::ClearCalls();
    }
    void TearDown() override {
        // The bridges go before the base class tears down, the reverse of SetUp.
        family_.reset();
        JavaTest::TearDown();
    }
    // Held by pointer because a plain member would be built before SetUp runs and destroyed after
    // TearDown.
    std::unique_ptr<Family> family_;
};

TEST_P(AndroidFamilyCall, ReachesTheNativeMethod) {
    GetParam().act(*family_);
    const Json calls = javatest::Calls();
    // An ASSERT, since calls[0] below needs an element. It also catches an operation that calls
    // Java twice.
    ASSERT_EQ(calls.size(), 1u) << calls.dump(1);
    const Json expected = {{"class", GetParam().className},
                           {"method", GetParam().method},
                           {"descriptor", GetParam().descriptor},
                           {"args", GetParam().args}};
    EXPECT_EQ(javatest::Stable(calls[0]), expected) << calls[0].dump();
}

// Worked out during static initialisation, before any SetUp has run. Both initialize rows expect
// it as their first argument, so they hold whichever kind of build is tested.
const bool kDev = FirebaseToolBridge::DevelopmentBuild();
// This is 2^53 + 1; a trip through a double would bring back 9007199254740992 and fail the
// equality checks.
constexpr int64_t kBeyondDouble = 9007199254740993;  // not exact as a double: proves a true long

// The last argument turns each case name into part of the test name, so names must be unique
// within a suite and hold only letters, digits and underscores. LogEventAdsRewardOnePutLong may
// appear again under Facebook because the suite prefix differs.
INSTANTIATE_TEST_SUITE_P(
    Firebase, AndroidFamilyCall,
    testing::Values(
        CallCase{"InitializeWithDefaultsAsCompactJson",
                 [](Family& f) {
                     // The defaults cross as one JSON text with no spaces and with the keys in the
                     // order given here. Sorted keys would put Ratio first and break the
                     // comparison.
                     f.firebase.Initialize(Json{
                         {"RewardAdAmount", 200}, {"ShareUrl", "https://torello.example/s"}, {"Ratio", 0.5}});
                 },
                 kFirebase, "initialize", "(ZLjava/lang/String;)V",
                 Json::array(
                     {kDev, R"({"RewardAdAmount":200,"ShareUrl":"https://torello.example/s","Ratio":0.5})"})},
        CallCase{"InitializeWithoutDefaultsPassesNull", [](Family& f) { f.firebase.Initialize(nullptr); },
                 kFirebase, "initialize", "(ZLjava/lang/String;)V", Json::array({kDev, nullptr})},
        CallCase{"LogEventAdsRewardOnePutLong",
                 [](Family& f) {
                     f.firebase.LogEvent("AdsReward", Json{{"amount", 200}});
                 },
                 kFirebase, "logEvent", "(Ljava/lang/String;Landroid/os/Bundle;)V",
                 Json::array({"AdsReward", Bundle(Json::array({Put("putLong", "amount", 200)}))})},
        CallCase{"LogEventWithoutParametersEmptyBundle",
                 [](Family& f) { f.firebase.LogEvent("StageStart", nullptr); }, kFirebase, "logEvent",
                 "(Ljava/lang/String;Landroid/os/Bundle;)V",
                 Json::array({"StageStart", Bundle(Json::array())})},
        CallCase{"GetRemoteConfigBool", [](Family& f) { f.firebase.GetRemoteConfigBool("Flag"); }, kFirebase,
                 "getRemoteConfigBoolean", "(Ljava/lang/String;)Z", Json::array({"Flag"})},
        CallCase{"GetRemoteConfigLong", [](Family& f) { f.firebase.GetRemoteConfigLong("RewardAdAmount"); },
                 kFirebase, "getRemoteConfigLong", "(Ljava/lang/String;)J", Json::array({"RewardAdAmount"})},
        CallCase{"GetRemoteConfigDouble", [](Family& f) { f.firebase.GetRemoteConfigDouble("Ratio"); },
                 kFirebase, "getRemoteConfigDouble", "(Ljava/lang/String;)D", Json::array({"Ratio"})},
        CallCase{"GetRemoteConfigString", [](Family& f) { f.firebase.GetRemoteConfigString("ShareUrl"); },
                 kFirebase, "getRemoteConfigString", "(Ljava/lang/String;)Ljava/lang/String;",
                 Json::array({"ShareUrl"})}),
    [](const auto& info) { return std::string(info.param.name); });

// The two LogEvent rows show the value's type choosing the put: the integer 200 goes through
// putLong, the text "Easy" through putString.
INSTANTIATE_TEST_SUITE_P(
    Facebook, AndroidFamilyCall,
    testing::Values(
        CallCase{"Initialize", [](Family& f) { f.facebook.Initialize(); }, kFacebook, "initialize", "()V",
                 Json::array()},
        CallCase{"LogEventAdsRewardOnePutLong",
                 [](Family& f) {
                     f.facebook.LogEvent("AdsReward", Json{{"amount", 200}});
                 },
                 kFacebook, "logEvent", "(Ljava/lang/String;Landroid/os/Bundle;)V",
                 Json::array({"AdsReward", Bundle(Json::array({Put("putLong", "amount", 200)}))})},
        CallCase{"LogEventTextParameter",
                 [](Family& f) { f.facebook.LogEvent("StageStart", Json{{"Mode", "Easy"}}); }, kFacebook,
                 "logEvent", "(Ljava/lang/String;Landroid/os/Bundle;)V",
                 Json::array({"StageStart", Bundle(Json::array({Put("putString", "Mode", "Easy")}))})}),
    [](const auto& info) { return std::string(info.param.name); });

// The activity is compared by its class name and the listener by the interfaces it implements.
// AchievementIncrement and AchievementSteps share a descriptor, so only the method name and the
// numbers, 3 against 42, tell them apart.
INSTANTIATE_TEST_SUITE_P(
    GameCenter, AndroidFamilyCall,
    testing::Values(
        CallCase{"InitializeWithActivityListenerAndUseSave", [](Family& f) { f.gameCenter.Initialize(true); },
                 kGameCenter, "initialize",
                 "(Landroid/app/Activity;Lcom/quillon/kestrel/GameCenterListener;Z)Z",
                 Json::array({Json{{"activity", "com.quillon.torello.TorelloActivity"}},
                              Json{{"interfaces", Json::array({"com.quillon.kestrel.GameCenterListener"})}},
                              true})},
        CallCase{"ShowAchievements", [](Family& f) { f.gameCenter.ShowAchievements(); }, kGameCenter,
                 "showAchievements", "()V", Json::array()},
        CallCase{"AchievementUnlock", [](Family& f) { f.gameCenter.AchievementUnlock("ach_first_line"); },
                 kGameCenter, "achievementUnlock", "(Ljava/lang/String;)V", Json::array({"ach_first_line"})},
        CallCase{"AchievementIncrement",
                 [](Family& f) { f.gameCenter.AchievementIncrement("ach_lines", 3, 100); }, kGameCenter,
                 "achievementIncrement", "(Ljava/lang/String;II)V", Json::array({"ach_lines", 3, 100})},
        CallCase{"AchievementSteps", [](Family& f) { f.gameCenter.AchievementSteps("ach_lines", 42, 100); },
                 kGameCenter, "achievementSteps", "(Ljava/lang/String;II)V",
                 Json::array({"ach_lines", 42, 100})},
        CallCase{"ShowAllLeaderboards", [](Family& f) { f.gameCenter.ShowAllLeaderboards(); }, kGameCenter,
                 "showAllLeaderboards", "()V", Json::array()},
        CallCase{"ShowLeaderboard", [](Family& f) { f.gameCenter.ShowLeaderboard("lb_easy"); }, kGameCenter,
                 "showLeaderboard", "(Ljava/lang/String;)V", Json::array({"lb_easy"})},
        CallCase{"SubmitScoreAsLong", [](Family& f) { f.gameCenter.SubmitScore("lb_hard", kBeyondDouble); },
                 kGameCenter, "submitScore", "(Ljava/lang/String;J)V",
                 Json::array({"lb_hard", kBeyondDouble})},
        CallCase{"Save",
                 [](Family& f) { f.gameCenter.Save("Game Manager", "saveddata", R"({"player":"{}"})"); },
                 kGameCenter, "save", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                 Json::array({"Game Manager", "saveddata", R"({"player":"{}"})"})},
        CallCase{"Load", [](Family& f) { f.gameCenter.Load("Game Manager", "saveddata"); }, kGameCenter,
                 "load", "(Ljava/lang/String;Ljava/lang/String;)V",
                 Json::array({"Game Manager", "saveddata"})}),
    [](const auto& info) { return std::string(info.param.name); });

// An absent address or image must arrive as a Java null, not as empty text. The bytes E2 98 85 are
// the star U+2605, which checks that text outside ASCII reaches the share call intact.
INSTANTIATE_TEST_SUITE_P(
    Promotion, AndroidFamilyCall,
    testing::Values(
        CallCase{"OpenStoreAppPageForRating", [](Family& f) { f.promotion.OpenStoreAppPage(true); },
                 kPromotion, "openStoreAppPage", "(Z)V", Json::array({true})},
        CallCase{"OpenStoreAppPage", [](Family& f) { f.promotion.OpenStoreAppPage(false); }, kPromotion,
                 "openStoreAppPage", "(Z)V", Json::array({false})},
        CallCase{"OpenStoreDeveloperPageWithoutAddressPassesNull",
                 [](Family& f) { f.promotion.OpenStoreDeveloperPage(std::nullopt); }, kPromotion,
                 "openStoreDeveloperPage", "(Ljava/lang/String;)V", Json::array({nullptr})},
        CallCase{"OpenStoreDeveloperPage",
                 [](Family& f) { f.promotion.OpenStoreDeveloperPage("market://dev?id=Quillon"); }, kPromotion,
                 "openStoreDeveloperPage", "(Ljava/lang/String;)V", Json::array({"market://dev?id=Quillon"})},
        CallCase{"ShareImage",
                 [](Family& f) {
                     // All three parameters are Strings, so the descriptor could not reveal a
                     // swap; three different values do.
                     f.promotion.ShareImage("Torello", "I scored 1,200 in Torello! Can you beat it?",
                                            "/data/share.png");
                 },
                 kPromotion, "shareImage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                 Json::array({"Torello", "I scored 1,200 in Torello! Can you beat it?", "/data/share.png"})},
        CallCase{"ShareTextOnlyPassesNullImage",
                 [](Family& f) { f.promotion.ShareImage("Torello", "\xE2\x98\x85 Torello", std::nullopt); },
                 kPromotion, "shareImage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                 Json::array({"Torello", "\xE2\x98\x85 Torello", nullptr})}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike AndroidFamilyCall, this builds no Family and clears no calls, so a test here also sees
// what constructing a bridge does.
class AndroidFamily : public javatest::JavaTest {};

TEST_F(AndroidFamily, EachToolIsTakenFromItsGetInstanceOnce) {
    Family family;
    const Json calls = javatest::Calls();
    // Three calls for four bridges, because PromotionToolBridge takes no instance. ASSERT keeps
    // the loop below from indexing past the end.
    ASSERT_EQ(calls.size(), 3u) << calls.dump(1);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {kFirebase, "()Lcom/quillon/kestrel/FirebaseTool;"},
        {kFacebook, "()Lcom/quillon/kestrel/FacebookTool;"},
        {kGameCenter, "()Lcom/quillon/kestrel/GameCenter;"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i]["class"], expected[i].first);
        EXPECT_EQ(calls[i]["method"], "getInstance");
        EXPECT_EQ(calls[i]["descriptor"], expected[i].second);
    }
}

TEST_F(AndroidFamily, RemoteValuesComeBackInTheirTypes) {
    FirebaseToolBridge firebase;
    firebase.Initialize(Json{{"RewardAdAmount", 200},
                             {"ShareUrl", "https://torello.example/\xE2\x98\x85"},
                             {"Ratio", 0.75},
                             {"Flag", true},
                             {"Big", kBeyondDouble}});
    EXPECT_EQ(firebase.GetRemoteConfigLong("RewardAdAmount"), 200);
    // The defaults travel as JSON text, so this also shows that the number is neither written nor
    // parsed as a double on the way.
    EXPECT_EQ(firebase.GetRemoteConfigLong("Big"), kBeyondDouble);
    EXPECT_EQ(firebase.GetRemoteConfigString("ShareUrl"), "https://torello.example/\xE2\x98\x85");
    EXPECT_DOUBLE_EQ(firebase.GetRemoteConfigDouble("Ratio"), 0.75);
    EXPECT_TRUE(firebase.GetRemoteConfigBool("Flag"));
    // Keys the defaults do not hold.
    EXPECT_EQ(firebase.GetRemoteConfigLong("DailyReward"), 0);
    // A missing key reads as the type's zero value, 0, empty text or false, and does not throw.
    EXPECT_EQ(firebase.GetRemoteConfigString("PromotionButton"), "");
    EXPECT_FALSE(firebase.GetRemoteConfigBool("Other"));
    // The remote service wins over a default.
    platform::java::JavaClass(kFirebase).CallStatic<void>(
        "overrideRemoteValue", "(Ljava/lang/String;Ljava/lang/String;)V", "RewardAdAmount", "500");
    // The same bridge now answers 500 instead of 200 with no second Initialize, so it does not
    // hold on to the value it read earlier. The text "500" is read back as a number.
    EXPECT_EQ(firebase.GetRemoteConfigLong("RewardAdAmount"), 500);
}

TEST_F(AndroidFamily, CloudStoreIsDisabledAndMakesNoNativeCall) {
    CloudSyncClient cloud;
    EXPECT_FALSE(cloud.Initialize());
    cloud.SetLong("player.gold", 5);
    cloud.SetString("quest.clear", "x");
    cloud.SetBool("player.flag", true);
    cloud.SetDouble("player.ratio", 0.5);
    // Reads the key written just above: the 5 was dropped, and the getter gives the zero value.
    EXPECT_EQ(cloud.GetLong("player.gold"), 0);
    EXPECT_EQ(cloud.GetString("quest.clear"), "");
    EXPECT_FALSE(cloud.GetBool("player.flag"));
    EXPECT_EQ(cloud.GetDouble("player.ratio"), 0.0);
    // Covers the whole test, the constructor and Initialize included.
    EXPECT_TRUE(javatest::Calls().empty());
}

TEST_F(AndroidFamily, PromotionBridgeHoldsNoClassBetweenCalls) {
    const auto before = platform::java::LiveRefCounts();
    PromotionToolBridge promotion;
    // Construction alone must leave the counts unchanged, which fits with this bridge making no
    // getInstance call.
    EXPECT_EQ(platform::java::LiveRefCounts(), before);
    promotion.OpenStoreAppPage(false);
    promotion.ShareImage("Torello", "m", std::nullopt);
    EXPECT_EQ(platform::java::LiveRefCounts(), before);
    // Shows that both calls really reached Java; without this, equal counts could just mean that
    // nothing had run.
    EXPECT_EQ(javatest::Calls().size(), 2u);
}

}  // namespace
