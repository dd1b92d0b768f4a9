// A Java exception inside a native call reaches the caller of the operation as a JavaException,
// and every reference the call made is released on the way out.

#include <gtest/gtest.h>

#include <functional>

#include "JavaTestSupport.h"
#include "java/JavaError.h"
#include "kestrel/android/FacebookToolBridge.h"
#include "kestrel/android/FirebaseToolBridge.h"
#include "kestrel/android/GameCenterClient.h"
#include "kestrel/android/PromotionToolBridge.h"

namespace {

using javatest::Json;
using namespace Quillon::Kestrel::Android;
using platform::java::JavaException;
using platform::java::LiveRefCounts;

// Constructed before a case arms its failure, so the constructors run undisturbed and the
// references these objects keep are already part of the starting count.
struct Family {
    FirebaseToolBridge firebase;
    FacebookToolBridge facebook;
    GameCenterClient gameCenter;
    PromotionToolBridge promotion;
};

struct FailureCase {
    // Becomes the suffix of the test name, so it has to be unique and hold only characters gtest
    // accepts there.
    const char* name;
    // Handed to FailOn as it stands, either as a bare method name or qualified by its class.
    // Initialize exists on several services, so those cases use the qualified form.
    const char* failingMethod;
    std::function<void(Family&)> act;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class NativeFailure : public javatest::JavaTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(NativeFailure, ReachesTheCallerAndLeaksNoReference) {
    Family family;
    javatest::FailOn(GetParam().failingMethod, "service unavailable");
    // Taken after the family exists and the failure is armed, which leaves the operation under
    // test as the only thing between the two counts.
    const auto before = LiveRefCounts();
    try {
        GetParam().act(family);
        // Reached only if the operation did not throw. FAIL returns from the test body, so the
        // count below is then not compared.
        FAIL() << "no error reached the caller";
    } catch (const JavaException& e) {
        EXPECT_EQ(e.ClassName(), "java.lang.IllegalStateException");
        EXPECT_EQ(e.Message(), "service unavailable");
    }
    // Compared outside the handler, where the exception object has been destroyed and can no
    // longer hold a reference of its own.
    EXPECT_EQ(LiveRefCounts(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, NativeFailure,
    testing::Values(
        FailureCase{"FirebaseInitialize", "com.quillon.kestrel.FirebaseTool.initialize",
                    [](Family& f) {
                        f.firebase.Initialize(Json{{"RewardAdAmount", 200}});
                    }},
        FailureCase{"FirebaseLogEvent", "com.quillon.kestrel.FirebaseTool.logEvent",
                    [](Family& f) {
                        f.firebase.LogEvent("AdsReward", Json{{"amount", 200}});
                    }},
        FailureCase{"FirebaseGetString", "getRemoteConfigString",
                    [](Family& f) { f.firebase.GetRemoteConfigString("ShareUrl"); }},
        FailureCase{"FirebaseGetLong", "getRemoteConfigLong",
                    [](Family& f) { f.firebase.GetRemoteConfigLong("DailyReward"); }},
        FailureCase{
            "BundlePutMidWay", "android.os.Bundle.putString",
            [](Family& f) {
                // Mode is the only string among the three values. A failing putString therefore
                // interrupts the call while a Bundle already exists, and its reference has to be
                // released too.
                f.facebook.LogEvent("StageEnd_Easy", Json{{"level", 3}, {"Mode", "x"}, {"GainGold", 9}});
            }},
        FailureCase{"FacebookInitialize", "com.quillon.kestrel.FacebookTool.initialize",
                    [](Family& f) { f.facebook.Initialize(); }},
        FailureCase{"GameCenterInitialize", "com.quillon.kestrel.GameCenter.initialize",
                    [](Family& f) { f.gameCenter.Initialize(true); }},
        FailureCase{"GameCenterSubmitScore", "submitScore",
                    [](Family& f) { f.gameCenter.SubmitScore("lb_easy", 10); }},
        FailureCase{"GameCenterSave", "save",
                    [](Family& f) { f.gameCenter.Save("Game Manager", "saveddata", "{}"); }},
        FailureCase{"PromotionOpenStoreAppPage", "openStoreAppPage",
                    [](Family& f) { f.promotion.OpenStoreAppPage(true); }},
        FailureCase{"PromotionOpenStoreDeveloperPage", "openStoreDeveloperPage",
                    [](Family& f) { f.promotion.OpenStoreDeveloperPage(std::nullopt); }},
        FailureCase{"PromotionShareImage", "shareImage",
                    [](Family& f) { f.promotion.ShareImage("Torello", "m", "/data/share.png"); }}),
    [](const auto& info) { return std::string(info.param.name); });

class NativeFailureAtStart : public javatest::JavaTest {};

TEST_F(NativeFailureAtStart, GetInstanceFailureReachesTheConstructorsCaller) {
    // One arming serves all three constructors below: a failure stays in force until ClearCalls.
    // No destructor runs for an object whose constructor throws, so whatever it had acquired must
    // be released by its members and locals.
    javatest::FailOn("getInstance", "not linked");
    const auto before = LiveRefCounts();
    EXPECT_THROW(FirebaseToolBridge(), JavaException);
    EXPECT_THROW(FacebookToolBridge(), JavaException);
    EXPECT_THROW(GameCenterClient(), JavaException);
    EXPECT_EQ(LiveRefCounts(), before);
}

TEST_F(NativeFailureAtStart, FailedCallLeavesTheBridgeUsable) {
    GameCenterClient client;
    javatest::FailOn("submitScore", "offline");
    EXPECT_THROW(client.SubmitScore("lb_easy", 1), JavaException);
    // Disarms the failure and empties the call log, so the single entry expected afterwards is the
    // second submit, with score 2.
    javatest::ClearCalls();
    client.SubmitScore("lb_easy", 2);
    ASSERT_EQ(javatest::Calls().size(), 1u);
    EXPECT_EQ(javatest::Calls()[0]["args"], Json::array({"lb_easy", 2}));
}

}  // namespace
