// The game's cloud save and load over the Android family in a real JVM, from the dashboard's keys
// to the Java stand-in of the game service and back: the stand-in answers from a Java thread of its
// own, the answer reaches the game manager on the main thread, the wait goes. And what happens when
// the service refuses or never answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "JavaTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "java/JavaClass.h"
#include "kestrel/android/AndroidFamily.h"
#include "kestrel/api/FacebookTool.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/common/ServiceFamily.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "shell/GameManager.h"
#include "shell/GameRoots.h"
#include "shell/GameSetup.h"
#include "shell/SceneType.h"
#include "shell/art/ArtCache.h"
#include "shell/dashboard/SdkDashboard.h"
#include "support/TempDir.h"

namespace {

using javatest::Json;
using platform::java::JavaClass;
namespace Api = Quillon::Kestrel::Api;

constexpr const char* kGameCenter = "com.quillon.kestrel.GameCenter";

// Sits on the game manager's object beside it and notes each answer of the game service, with the
// thread it arrived on.
class AnswerRecorder : public engine::Component {
  public:
    struct Answer {
        std::string method;
        Json payload;
        std::thread::id thread;
    };
    std::vector<Answer> answers;

  protected:
    void Awake() override {
        for (const char* method : {"OnGameCenterSave", "OnGameCenterLoad"}) {
            RegisterMessage(method, [this, method](const std::string& text) {
                answers.push_back({method, Json::parse(text, nullptr, false), std::this_thread::get_id()});
            });
        }
    }
};

class CloudRoundTrip : public javatest::JavaTest {
  protected:
    void SetUp() override {
        JavaTest::SetUp();
        if (HasFatalFailure()) return;
        Quillon::Kestrel::Android::InstallAndroidFamily();
    }
    void TearDown() override {
        rt_.reset();
        roots_.reset();
        Api::FirebaseTool::Instance().Shutdown();
        Api::FacebookTool::Instance().Shutdown();
        Api::GameCenter::Instance().Shutdown();
        Quillon::Kestrel::Common::ServiceFamily::Install(nullptr);
        JavaTest::TearDown();
    }

    // The game as it starts, up to its main menu, with the game service connected.
    void Boot() {
        engine::Paths::SetDataDir(dir_.Path());
        GameRoots::Options options;
        options.preferencesPath = engine::PreferenceStore::DefaultPath();
        options.artCacheRoot = std::string(TORELLO_BIN_DIR) + "/test-art-cache";
        options.artCacheRevision = ArtCache::BuildRevision();
        roots_.emplace(std::move(options));
        rt_.emplace();
        RegisterScenes(rt_->Scenes());
        rt_->Scenes().LoadScene(static_cast<int>(SceneType::Entry));
        for (int i = 0; i < 3; ++i) rt_->Step(0.016);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(gm->Started());
        gm->player().CompleteTutorial();
        // Today's login reward is taken: no reward window covers the menu.
        gm->player().dailyRewardManager_.SetRewardDate(engine::DateTime::Now());
        gm->ChangeScene(gm->CurrentScene, SceneType::MainMenu);
        for (int i = 0; i < 3; ++i) rt_->Step(0.016);
        recorder_ = gm->gameObject().AddComponent<AnswerRecorder>();
        JavaClass(kGameCenter)
            .CallStatic<void>("callListener", "(Ljava/lang/String;Ljava/lang/String;)V", "onCreateBridge",
                              "GameServiceThread");
        ASSERT_TRUE(Api::GameCenter::Instance().IsActive());
        rt_->Step(0.016);  // the dashboard's keys follow the service
    }

    GameManager& Game() { return *GameManager::Instance(); }
    SdkDashboard* Dashboard() { return engine::FindObjectOfType<SdkDashboard>(); }
    bool Waiting() { return Dashboard()->cloudWaitAni_->gameObject().activeSelf(); }

    // Lets the stand-in's answer threads hand their messages over, then runs frames until the wait
    // is gone (or `seconds` of frames have passed).
    void AnswersArrive(double seconds = 2.0) {
        JavaClass(kGameCenter).CallStatic<void>("awaitAnswers", "()V");
        for (double t = 0; t < seconds && Waiting(); t += 0.1) rt_->Step(0.1);
        rt_->Step(0.016);
    }

    void Answer(const char* mode) {
        JavaClass(kGameCenter).CallStatic<void>("answerWith", "(Ljava/lang/String;)V", mode);
    }

    // A tap at the middle of the key, as a finger lands on it; whether the key took it.
    bool TapTakes(const char* key) {
        engine::GameObject* obj = engine::GameObject::FindByName("SdkDashboard")->Find(key);
        auto* button = obj->GetComponent<engine::Button>();
        int clicks = 0;
        const int id = button->onClick.Subscribe([&] { ++clicks; });
        engine::Canvas* canvas = nullptr;
        for (engine::GameObject* o = obj; o && !canvas; o = o->parent())
            canvas = o->GetComponent<engine::Canvas>();
        const auto corners = obj->GetComponent<engine::RectTransform>()->GetWorldCorners();
        const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0};
        const engine::Vector2 ref = engine::Input::ScreenToReference(canvas->CanvasWorldToScreen(middle));
        engine::Input::InjectPointer(engine::PointerAction::Press, ref.x, ref.y);
        engine::Input::InjectPointer(engine::PointerAction::Release, ref.x, ref.y);
        rt_->Step(0.016);
        button->onClick.Unsubscribe(id);
        return clicks == 1;
    }

    testsupport::TempDir dir_;
    std::optional<GameRoots> roots_;
    std::optional<engine::Runtime> rt_;
    AnswerRecorder* recorder_ = nullptr;
};

TEST_F(CloudRoundTrip, ASaveFromTheDashboardIsAnsweredOnTheMainThreadAndTheWaitGoes) {
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    Game().player().AddGold(1234, false);
    const int gold = Game().player().Gold();
    Dashboard()->OnCloudSaveButtonClick();
    EXPECT_TRUE(Waiting());
    const Json saves = javatest::CallsOf(kGameCenter, "save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["args"][0], GameManager::kObjectName);
    EXPECT_EQ(saves[0]["args"][1], "saveddata");
    const std::string sent = saves[0]["args"][2];
    EXPECT_EQ(Json::parse(Json::parse(sent)["player"].get<std::string>())["gold"], gold);

    AnswersArrive();
    ASSERT_EQ(recorder_->answers.size(), 1u);
    const AnswerRecorder::Answer& answer = recorder_->answers[0];
    EXPECT_EQ(answer.method, "OnGameCenterSave");
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
    EXPECT_EQ(answer.payload["filename"], "saveddata");
    EXPECT_TRUE(answer.payload["timestamp"].is_number_integer());
    EXPECT_EQ(answer.payload["data"], sent);
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(Game().loadSave()->IsRequestOpen());
    EXPECT_NE(Game().gameSetting().savedTime_, 0);
    EXPECT_NE(Dashboard()->savedTime_->text.find(": "), std::string::npos);
}

TEST_F(CloudRoundTrip, ALoadBringsTheSavedProgressBackToAFreshMainMenu) {
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    Game().player().AddGold(500, false);
    const int savedGold = Game().player().Gold();
    Dashboard()->OnCloudSaveButtonClick();
    AnswersArrive();
    ASSERT_FALSE(Waiting());

    Game().player().AddGold(77, false);
    SdkDashboard* before = Dashboard();
    before->OnCloudLoadButtonClick();
    EXPECT_TRUE(Waiting());
    JavaClass(kGameCenter).CallStatic<void>("awaitAnswers", "()V");
    for (int i = 0; i < 20 && Game().loadSave()->IsRequestOpen(); ++i) rt_->Step(0.1);
    rt_->Step(0.016);
    rt_->Step(0.016);

    ASSERT_EQ(recorder_->answers.size(), 2u);
    EXPECT_EQ(recorder_->answers[1].method, "OnGameCenterLoad");
    EXPECT_EQ(recorder_->answers[1].thread, std::this_thread::get_id());
    EXPECT_EQ(recorder_->answers[1].payload["data"], recorder_->answers[0].payload["data"]);
    EXPECT_EQ(Game().player().Gold(), savedGold);
    EXPECT_EQ(Json::parse(engine::PreferenceStore::Current().GetString("player"))["gold"], savedGold);
    EXPECT_EQ(Game().CurrentScene, SceneType::MainMenu);
    ASSERT_NE(Dashboard(), nullptr);
    EXPECT_FALSE(Waiting());
}

// The phone's key-value store keeps nothing in this family: a change notice from Java names keys
// whose getters have no value. The progress stays as it is, in memory and in the store.
TEST_F(CloudRoundTrip, AChangeNoticeFromJavaKeepsTheProgressTheStoreHasNoValueFor) {
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    Game().player().AddGold(1534 - Game().player().Gold(), true);
    QuestManager& quests = Game().questManager();
    quests.gameCount_ = 3;
    quests.scoreHigh_ = 8671;
    quests.accumStageData_.Score = 9000;
    quests.questClearList_ = {{1, 11}};
    ASSERT_TRUE(Game().loadSave()->SaveToLocalFile());
    engine::LogCapture log;
    JavaClass("torello.doubles.CloudStore")
        .CallStatic<void>("notifyChanged", "(Ljava/lang/String;)V",
                          "player.gold player.tutorial player.logindays quest.gamecount quest.scorehigh "
                          "quest.accumstage quest.questclear");
    for (int i = 0; i < 3; ++i) rt_->Step(0.016);
    EXPECT_TRUE(
        log.Contains("Player.ReadFromICloudData(player.gold) kept the value: the cloud store holds none"))
        << log.Text();
    EXPECT_EQ(Game().player().Gold(), 1534);
    EXPECT_TRUE(Game().player().Tutorial());
    EXPECT_EQ(quests.gameCount_, 3);
    EXPECT_EQ(quests.scoreHigh_, 8671);
    EXPECT_EQ(quests.accumStageData_.Score, 9000);
    EXPECT_EQ(quests.questClearList_.size(), 1u);
    const engine::PreferenceStore& store = engine::PreferenceStore::Current();
    EXPECT_EQ(Json::parse(store.GetString("player"))["gold"], 1534);
    EXPECT_EQ(Json::parse(store.GetString("questbase"))["gamecount"], 3);
    EXPECT_EQ(Json::parse(store.GetString("questbase"))["scorehigh"], 8671);
}

// The completion stays registered while the dashboard is open: every save from it ends its wait,
// and the menu under the wait takes taps again.
TEST_F(CloudRoundTrip, ASecondSaveFromTheOpenDashboardCompletesAndTheMenuTakesTapsAgain) {
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TapTakes("RatingButton")) << "the tap does not land on the key";
    for (int round = 1; round <= 2; ++round) {
        Game().gameSetting().savedTime_ = 0;
        Dashboard()->OnCloudSaveButtonClick();
        ASSERT_TRUE(Waiting()) << round;
        EXPECT_FALSE(TapTakes("RatingButton")) << "the wait covers the menu";
        AnswersArrive();
        EXPECT_FALSE(Waiting()) << round;
        EXPECT_NE(Game().gameSetting().savedTime_, 0) << round;
        EXPECT_TRUE(TapTakes("RatingButton")) << round;
    }
    EXPECT_EQ(javatest::CallsOf(kGameCenter, "save").size(), 2u);
}

// The answer time is a remote value; a service that never answers lets the request fail when it
// runs out, the dashboard says so, and the next save works.
TEST_F(CloudRoundTrip, AServiceThatNeverAnswersTimesOutAndTheNextSaveWorks) {
    JavaClass("com.quillon.kestrel.FirebaseTool")
        .CallStatic<void>("overrideRemoteValue", "(Ljava/lang/String;Ljava/lang/String;)V",
                          "CloudAnswerTimeout", "3");
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Game().loadSave()->AnswerTimeout(), 3.0f);
    Answer("never");
    Dashboard()->OnCloudSaveButtonClick();
    AnswersArrive(2.0);
    EXPECT_TRUE(Waiting()) << "still within the answer time";
    AnswersArrive(2.0);
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(Game().loadSave()->IsRequestOpen());
    EXPECT_EQ(Dashboard()->savedTime_->text, "Cloud save failed");
    EXPECT_EQ(Game().gameSetting().savedTime_, 0);
    EXPECT_TRUE(recorder_->answers.empty());

    Answer("answer");
    Dashboard()->OnCloudSaveButtonClick();
    AnswersArrive();
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(recorder_->answers.size(), 1u);
    EXPECT_NE(Game().gameSetting().savedTime_, 0);
    EXPECT_EQ(javatest::CallsOf(kGameCenter, "save").size(), 2u);
}

TEST_F(CloudRoundTrip, ASaveTheServiceRefusesIsNotStampedAsSaved) {
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    Answer("fail");
    Dashboard()->OnCloudSaveButtonClick();
    AnswersArrive();
    ASSERT_EQ(recorder_->answers.size(), 1u);
    EXPECT_TRUE(recorder_->answers[0].payload.contains("error"));
    EXPECT_FALSE(Waiting());
    // The dashboard names the service's own reason.
    EXPECT_EQ(Dashboard()->savedTime_->text, "The cloud save failed: the snapshot could not be written");
    EXPECT_EQ(Game().gameSetting().savedTime_, 0);
    EXPECT_FALSE(Game().loadSave()->IsRequestOpen());
}

}  // namespace

namespace {

// A game service whose save or load call itself fails (a Java exception) ends the request at once:
// no crash, the wait goes, the dashboard says so, and the next request works.
TEST_F(CloudRoundTrip, AServiceCallThatThrowsEndsTheRequestAsFailed) {
    Boot();
    ASSERT_FALSE(HasFatalFailure());
    javatest::FailOn("save", "the service is gone");
    javatest::FailOn("load", "the service is gone");
    Dashboard()->OnCloudSaveButtonClick();
    AnswersArrive();
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Dashboard()->savedTime_->text, "Cloud save failed");
    EXPECT_EQ(Game().gameSetting().savedTime_, 0);
    Dashboard()->OnCloudLoadButtonClick();
    AnswersArrive();
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(Dashboard()->savedTime_->text, "Cloud load failed");
    EXPECT_FALSE(Game().loadSave()->IsRequestOpen());

    javatest::ClearCalls();  // the stand-in works again
    Dashboard()->OnCloudSaveButtonClick();
    AnswersArrive();
    EXPECT_FALSE(Waiting());
    EXPECT_NE(Game().gameSetting().savedTime_, 0);
}

}  // namespace
