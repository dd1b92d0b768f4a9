// The SDK's facades over the Android family, as the phone build runs them: KestrelSDK start-up,
// events, the game service's connection and store pages, down to the native calls.

#include <gtest/gtest.h>

#include "JavaTestSupport.h"
#include "engine/core/Runtime.h"
#include "java/JavaClass.h"
#include "java/JavaError.h"
#include "kestrel/android/AndroidFamily.h"
#include "kestrel/api/CloudSync.h"
#include "kestrel/api/FacebookTool.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/api/KestrelSDK.h"
#include "kestrel/api/LogEvent.h"
#include "kestrel/api/PromotionTool.h"

namespace {

using javatest::Json;
using namespace Quillon::Kestrel;

Json NativeCalls(const char* method) {
    Json out = Json::array();
    for (const Json& call : javatest::Calls()) {
        if (call["method"] == method) out.push_back(javatest::Stable(call));
    }
    return out;
}

class AndroidSdk : public javatest::JavaTest {
  protected:
    // The base class goes first because it brings up the JVM and empties the log.
    void SetUp() override {
        JavaTest::SetUp();
        Android::InstallAndroidFamily();
    }
    // The tools are process-wide singletons, so each is shut down here to keep a started tool out
    // of the next test. The family is removed only after them, and the base class comes last so
    // that the shutdowns still fall within the test's JNI check.
    void TearDown() override {
        Api::FirebaseTool::Instance().Shutdown();
        Api::FacebookTool::Instance().Shutdown();
        Api::GameCenter::Instance().Shutdown();
        Common::ServiceFamily::Install(nullptr);
        JavaTest::TearDown();
    }

    // As a member it exists before SetUp and outlives TearDown, so start-up and shutdown both have
    // a runtime.
    engine::Runtime rt;
};

TEST_F(AndroidSdk, SecondInitializeRepeatsNoNativeInitialize) {
    // Json is the ordered variant, so the keys keep this order. The check on the exact defaults
    // text below depends on it.
    const Json defaults = {{"RewardAdAmount", 200}, {"DeveloperPageGoogle", ""}};
    Api::KestrelSDK::Initialize(true, defaults);
    Common::IFirebaseToolBridge* firebase = Api::FirebaseTool::Instance().Bridge();
    // A different amount shows whether the second call is ignored: 999 must appear nowhere, and
    // the remote value read at the end must still be 200.
    Api::KestrelSDK::Initialize(true, Json{{"RewardAdAmount", 999}});

    EXPECT_EQ(Api::FirebaseTool::Instance().Bridge(), firebase);
    const Json initialize = NativeCalls("initialize");
    // One call for each of three classes; a repeated start-up would give six.
    ASSERT_EQ(initialize.size(), 3u) << initialize.dump(1);
    EXPECT_EQ(initialize[0]["class"], "com.quillon.kestrel.FirebaseTool");
    EXPECT_EQ(initialize[0]["args"][1], R"({"RewardAdAmount":200,"DeveloperPageGoogle":""})");
    EXPECT_EQ(initialize[1]["class"], "com.quillon.kestrel.FacebookTool");
    EXPECT_EQ(initialize[2]["class"], "com.quillon.kestrel.GameCenter");
    EXPECT_EQ(initialize[2]["args"][2], true);
    EXPECT_EQ(NativeCalls("getInstance").size(), 3u);
    // Remote values answer from the first defaults.
    EXPECT_EQ(Api::FirebaseTool::Instance().GetRemoteConfigLong("RewardAdAmount"), 200);
}

TEST_F(AndroidSdk, AdsRewardEventReachesBothToolsWithOnePutLong) {
    Api::KestrelSDK::Initialize(true, Json(nullptr));
    javatest::ClearCalls();
    Api::LogEvent("AdsReward").Param("amount", 200).Send();

    // The J in the descriptor is a Java long, so the amount must not go through another put
    // method. The list holds exactly one entry, so a second put would break the equality.
    const Json bundle = {{"bundle", Json::array({Json{{"method", "putLong"},
                                                      {"descriptor", "(Ljava/lang/String;J)V"},
                                                      {"args", Json::array({"amount", 200})}}})}};
    const Json logged = NativeCalls("logEvent");
    ASSERT_EQ(logged.size(), 2u) << logged.dump(1);
    EXPECT_EQ(logged[0]["class"], "com.quillon.kestrel.FirebaseTool");
    EXPECT_EQ(logged[1]["class"], "com.quillon.kestrel.FacebookTool");
    for (const Json& call : logged) {
        EXPECT_EQ(call["descriptor"], "(Ljava/lang/String;Landroid/os/Bundle;)V");
        EXPECT_EQ(call["args"], Json::array({"AdsReward", bundle}));
    }
}

TEST_F(AndroidSdk, EmptyDeveloperPageOpensTheStoreWithNull) {
    // The key is present but empty. The expected argument below is a Java null, not an empty
    // string.
    Api::KestrelSDK::Initialize(true, Json{{"DeveloperPageGoogle", ""}});
    javatest::ClearCalls();
    Api::PromotionTool::Instance()->OpenStoreDeveloperPage();
    EXPECT_EQ(NativeCalls("openStoreDeveloperPage"),
              Json::array({Json{{"class", "com.quillon.kestrel.PromotionTool"},
                                {"method", "openStoreDeveloperPage"},
                                {"descriptor", "(Ljava/lang/String;)V"},
                                {"args", Json::array({nullptr})}}}));

    // The override takes JSON text, which is why the raw string carries its own quotes; the
    // address that reaches the store call has none. The SDK is not initialized again, so the page
    // must be looked up when it is opened.
    platform::java::JavaClass("com.quillon.kestrel.FirebaseTool")
        .CallStatic<void>("overrideRemoteValue", "(Ljava/lang/String;Ljava/lang/String;)V",
                          "DeveloperPageGoogle", R"("market://dev?id=Quillon")");
    Api::PromotionTool::Instance()->OpenStoreDeveloperPage();
    // The log still holds the earlier call with null, so only the last record is compared.
    EXPECT_EQ(NativeCalls("openStoreDeveloperPage").back()["args"], Json::array({"market://dev?id=Quillon"}));
}

TEST_F(AndroidSdk, GameServiceConnectionFromAJavaThreadShowsInIsActive) {
    Api::KestrelSDK::Initialize(true, Json(nullptr));
    const platform::java::JavaClass gameCenter("com.quillon.kestrel.GameCenter");
    const auto notify = [&](const char* method) {
        gameCenter.CallStatic<void>("callListener", "(Ljava/lang/String;Ljava/lang/String;)V", method,
                                    "GameService");
    };
    // Initializing alone does not make the service active; the listener call does. No frame is
    // stepped between a notification and its check, so the change must be visible at once.
    EXPECT_FALSE(Api::GameCenter::Instance().IsActive());
    notify("onCreateBridge");
    EXPECT_TRUE(Api::GameCenter::Instance().IsActive());
    notify("onDestroyBridge");
    EXPECT_FALSE(Api::GameCenter::Instance().IsActive());
}

TEST_F(AndroidSdk, NativeFailurePassesThroughTheFacade) {
    Api::KestrelSDK::Initialize(true, Json(nullptr));
    javatest::FailOn("submitScore", "not signed in");
    // Taken after start-up, so references the SDK keeps are already counted. The failing call must
    // release its own while the exception unwinds, or the counts differ.
    const auto before = platform::java::LiveRefCounts();
    EXPECT_THROW(Api::GameCenter::Instance().SubmitScore("lb_normal", 1200), platform::java::JavaException);
    EXPECT_EQ(platform::java::LiveRefCounts(), before);
}

TEST_F(AndroidSdk, CloudStoreStaysDisabled) {
    Api::CloudSync* cloud = Api::CloudSync::Instance();
    ASSERT_NE(cloud, nullptr);
    cloud->Initialize();
    EXPECT_FALSE(cloud->Enabled());
    // The write is dropped without an error: reading gives 0, not 5, and the empty log shows that
    // no Java call was made.
    cloud->SetLong("player.gold", 5);
    EXPECT_EQ(cloud->GetLong("player.gold"), 0);
    EXPECT_TRUE(javatest::Calls().empty());
}

}  // namespace
