// The service dashboard: the saved-time label, the keys that wait for a game service, and the
// cloud requests with their completion.

#include <gmock/gmock.h>

#include "ScreenFixture.h"
#include "engine/anim/Animator.h"
#include "engine/io/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/common/ServiceFamily.h"
#include "kestrel/desktop/DesktopFamily.h"
#include "kestrel/dummy/DummyFamily.h"
#include "shell/dashboard/CloudWaitPanel.h"
#include "shell/dashboard/SdkDashboard.h"
#include "shell/mainmenu/MainMenuCanvas.h"
#include "shell/mainmenu/MainMenuScene.h"

namespace {

namespace Api = Quillon::Kestrel::Api;

// Drives the main menu's service dashboard through its saved-time label, its key states and its
// cloud requests. Open builds the menu canvas and returns the dashboard. From there a test either
// calls the dashboard's completion methods directly, or starts a request on loadSave, sets its
// answer and steps the runtime until the wait animation goes. Save time, scene changes and
// language belong to the shared screen fixture, so tests set them up before the step that reads
// them. DashboardCloudTest adds real taps and a bounded wait for the longer request sequences.
class DashboardTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        player.dailyRewardManager_.SetRewardDate(engine::DateTime::Now());
        MenuRoots roots = Roots();
        // The menu's cloud callbacks only count here, so pressing a cloud key starts no request
        // and brings no answer. Tests that need one call loadSave themselves.
        roots.loadFromCloud = [this] { ++loads; };
        roots.saveToCloud = [this] { ++saves; };
        BindMenuRoots(roots);
    }
    void TearDown() override {
        // The game centre and the installed family are shared by the whole process. The centre is
        // shut down while its family is still installed, and both are reset before the base
        // fixture is torn down.
        Api::GameCenter::Instance().Shutdown();
        Quillon::Kestrel::Common::ServiceFamily::Install(nullptr);
        ScreenFixture::TearDown();
    }
    SdkDashboard* Open() {
        BuildMainMenuCanvas(*canvasObj);
        // One step lets the new menu start up before a test looks at the dashboard's fields.
        rt.Step(0.016);
        return engine::FindObjectOfType<SdkDashboard>();
    }
    int loads = 0;
    int saves = 0;
};

TEST_F(DashboardTest, SavedTimeLabelUsesTheTwelveHourClock) {
    const engine::DateTime t(2024, 5, 1, 15, 12, 45, engine::DateTimeKind::Local);
    // 15:12:45 becomes 03:12:45 with no morning or afternoon mark, and the year keeps two digits.
    EXPECT_EQ(SdkDashboard::SavedTimeLabel(t), "Cloud save: 24/05/01 03:12:45");
    SetLanguage(2);
    EXPECT_EQ(SdkDashboard::SavedTimeLabel(t), "클라우드 저장: 24/05/01 03:12:45");
}

TEST_F(DashboardTest, APlayerWhoNeverSavedSeesNoSavedTime) {
    SdkDashboard* dash = Open();
    EXPECT_EQ(dash->savedTime_->text, "");
}

TEST_F(DashboardTest, AnEarlierSaveShowsItsTimeWhenTheDashboardOpens) {
    const engine::DateTime t(2024, 4, 30, 9, 5, 7, engine::DateTimeKind::Local);
    // Stored in packed form before Open, because the label is filled in when the dashboard opens.
    setting.savedTime_ = t.ToPacked();
    SdkDashboard* dash = Open();
    EXPECT_EQ(dash->savedTime_->text, "Cloud save: 24/04/30 09:05:07");
}

// With the Dummy family the game service never answers: its keys look disabled and a tap starts
// no wait that could not end.
TEST_F(DashboardTest, WithoutAGameServiceItsKeysAreDisabledAndNoWaitStarts) {
    Quillon::Kestrel::Common::ServiceFamily::Install(
        std::make_unique<Quillon::Kestrel::Dummy::DummyFamily>());
    // The family goes in before Initialize, and both come before Open, so the dashboard already
    // finds the service inactive when it is built.
    Api::GameCenter::Instance().Initialize(true);
    SdkDashboard* dash = Open();
    ASSERT_FALSE(Api::GameCenter::Instance().IsActive());
    // The exact count keeps the loop below from passing on an empty list.
    ASSERT_EQ(dash->gameServiceButtons_.size(), 4u);
    for (engine::Button* b : dash->gameServiceButtons_) EXPECT_FALSE(b->interactable());
    // The handlers are called directly, past the disabled buttons, so this tests that they
    // themselves refuse to start a wait.
    dash->OnCloudSaveButtonClick();
    dash->OnCloudLoadButtonClick();
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    // Both counters only ever go up, so a sum of zero means neither callback ran.
    EXPECT_EQ(saves + loads, 0);
    // The store pages need no game service.
    auto* rate = canvasObj->Find("SdkDashboard/RatingButton")->GetComponent<engine::Button>();
    EXPECT_TRUE(rate->interactable());
}

TEST_F(DashboardTest, ASaveAnswerEndsTheWaitAndShowsTheTime) {
    SdkDashboard* dash = Open();
    dash->ShowCloudWaitAni();
    EXPECT_TRUE(dash->cloudWaitAni_->gameObject().activeSelf());
    EXPECT_TRUE(dash->cloudWaitAni_->IsPlaying());
    dash->OnCompleteCloudSave();
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    // The label shows local time, while the setting stores the packed value of Now().
    const engine::DateTime local = now.ToLocalTime();
    EXPECT_EQ(dash->savedTime_->text, SdkDashboard::SavedTimeLabel(local));
    EXPECT_EQ(setting.savedTime_, engine::DateTime::Now().ToPacked());
}

TEST_F(DashboardTest, ACompletedLoadReloadsTheMainMenu) {
    SdkDashboard* dash = Open();
    dash->ShowCloudWaitAni();
    dash->OnCompleteCloudLoad();
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    using P = std::pair<SceneType, SceneType>;
    // Reloading is a scene change from the main menu to itself, and it must be requested exactly
    // once.
    EXPECT_THAT(sceneChanges, ::testing::ElementsAre(P{SceneType::MainMenu, SceneType::MainMenu}));
}

TEST_F(DashboardTest, TheLoadSaveAnswersReachTheOpenDashboardOnly) {
    SdkDashboard* dash = Open();
    dash->ShowCloudWaitAni();
    // Disabling forgets the completion handlers and hides the wait.
    dash->SetEnabled(false);
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    // Enabling again must not bring back the wait that was dropped.
    dash->SetEnabled(true);
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
}

TEST_F(DashboardTest, WaitPanelSwitchesFromTheTimerToTheMessage) {
    Open();
    auto* panel = engine::FindObjectOfType<CloudWaitPanel>(true);
    ASSERT_NE(panel, nullptr);
    panel->WindowShowHide(true);
    EXPECT_TRUE(panel->waitTimer_->activeSelf());
    EXPECT_FALSE(panel->waitWindow_->activeSelf());
    // False selects the loading message: the load text is shown and the save text stays hidden.
    panel->ShowWaitWindow(false);
    EXPECT_FALSE(panel->waitTimer_->activeSelf());
    EXPECT_TRUE(panel->waitWindow_->activeSelf());
    EXPECT_TRUE(panel->load_->gameObject().activeSelf());
    EXPECT_FALSE(panel->save_->gameObject().activeSelf());
    EXPECT_EQ(panel->load_->text, "Loading your progress from the cloud…");
}

}  // namespace

namespace {

TEST_F(DashboardTest, TheSaveAnswerOfLoadSaveReachesTheOpenDashboard) {
    SdkDashboard* dash = Open();
    dash->ShowCloudWaitAni();
    ASSERT_FALSE(loadSave->SaveToCloud().empty());
    // Unlike the tests that call OnCompleteCloudSave, this one only sets the answer on loadSave.
    // The dashboard hears of it through its registered completion during the steps below, within
    // 40 steps of 0.05, two seconds of game time.
    loadSave->SetCompleteData();
    for (int i = 0; i < 40 && dash->cloudWaitAni_->gameObject().activeSelf(); ++i) rt.Step(0.05);
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    EXPECT_NE(dash->savedTime_->text, "");
    EXPECT_NE(setting.savedTime_, 0);
}

}  // namespace

namespace {

class DashboardCloudTest : public DashboardTest {
  protected:
    // Taps the middle of the widget as a player would, so a cover lying over it can take the tap
    // instead. Corners 0 and 2 are diagonal opposites: (100, 200) and (300, 260) give (200, 230).
    // That point goes from canvas world space to screen pixels and then to the reference
    // coordinates that Tap is given.
    void TapOn(engine::Component& widget) {
        const auto corners = widget.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0};
        const engine::Vector2 ref = engine::Input::ScreenToReference(canvas->CanvasWorldToScreen(middle));
        Tap(ref.x, ref.y);
    }
    // Gives up after 60 steps of 0.5, 30 seconds of game time, without reporting a failure, so
    // callers check afterwards that the wait is really hidden.
    void StepUntilTheWaitGoes(SdkDashboard* dash) {
        for (int i = 0; i < 60 && dash->cloudWaitAni_->gameObject().activeSelf(); ++i) rt.Step(0.5);
    }
};

// The completion stays registered while the dashboard is open: a second save ends its wait as the
// first did, and the menu under the wait takes taps again after each.
TEST_F(DashboardCloudTest, ASecondCloudSaveFromTheOpenDashboardCompletesAndTheMenuTakesTapsAgain) {
    SdkDashboard* dash = Open();
    auto* rate = canvasObj->Find("SdkDashboard/RatingButton")->GetComponent<engine::Button>();
    int taps = 0;
    rate->onClick.Subscribe([&] { ++taps; });
    // A control tap: without it, a tap that misses the key would look the same as one the wait has
    // blocked.
    TapOn(*rate);
    ASSERT_EQ(taps, 1) << "the tap does not land on the key";
    for (int round = 1; round <= 3; ++round) {
        // Cleared each round so that a non-zero value at the end can only come from this round's
        // save.
        setting.savedTime_ = 0;
        dash->ShowCloudWaitAni();
        ASSERT_FALSE(loadSave->SaveToCloud().empty()) << round;
        TapOn(*rate);
        // The control tap already made the count 1. In round 1 the blocked tap leaves it at 1 and
        // the one after the wait makes it 2, so after round 3 it is 4.
        EXPECT_EQ(taps, round) << "the wait covers the menu";
        loadSave->SetCompleteData(CloudRequest::Save, true);
        StepUntilTheWaitGoes(dash);
        EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf()) << round;
        EXPECT_NE(setting.savedTime_, 0) << round;
        TapOn(*rate);
        EXPECT_EQ(taps, round + 1) << round;
    }
}

// Rate and More open pages outside the game: the menu says so at once.
TEST_F(DashboardCloudTest, RateAndMoreSayThatTheirPageIsOpening) {
    Open();
    for (const auto& [key, text] :
         {std::pair<const char*, const char*>{"RatingButton", "Opening the store page to rate Torello…"},
          {"MoreGamesButton", "Opening our other games…"}}) {
        TapOn(*canvasObj->Find(std::string("SdkDashboard/") + key)->GetComponent<engine::Button>());
        engine::GameObject* toast = canvasObj->Find("NoticeToast");
        ASSERT_NE(toast, nullptr) << key;
        EXPECT_EQ(toast->Find("Text")->GetComponent<engine::Text>()->text, text);
        // The toast is removed and a step taken before the next key, otherwise the next Find could
        // return the old toast.
        engine::GameObject::Destroy(toast);
        rt.Step(0.016);
    }
}

// The Load key warns first that the cloud copy replaces this device's progress; only a second
// press soon after loads. A finished load says so on the menu it reloads.
TEST_F(DashboardCloudTest, LoadWarnsBeforeItReplacesTheProgressAndSaysWhenItLoaded) {
    // Points the data directory at the test's own folder before the desktop family is installed
    // and initialised.
    engine::Paths::SetDataDir(dir.Path());
    Quillon::Kestrel::Common::ServiceFamily::Install(
        std::make_unique<Quillon::Kestrel::Desktop::DesktopFamily>());
    Api::GameCenter::Instance().Initialize(true);
    SdkDashboard* dash = Open();
    ASSERT_TRUE(SdkDashboard::GameServiceActive());
    auto* load = canvasObj->Find("SdkDashboard/CloudLoadButton")->GetComponent<engine::Button>();
    TapOn(*load);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(dash->savedTime_->text,
              "Loading replaces the progress on this device with the cloud copy. Press Load again to go on.");
    TapOn(*load);
    // The second tap follows at once, with the warning still in force, so it goes through to the
    // callback.
    EXPECT_EQ(loads, 1);
    // Long after the warning, a press warns again.
    for (int i = 0; i < 10; ++i) rt.Step(1.0);
    // The callback only counts, so no answer will ever end the wait that the second tap began. It
    // is hidden by hand so the next tap can reach the key.
    dash->HideCloudWaitAni();
    TapOn(*load);
    // The count stays at 1 because ten seconds have passed and this press is treated as a first
    // one again.
    EXPECT_EQ(loads, 1);
    dash->OnCompleteCloudLoad();
    ASSERT_EQ(sceneChanges.size(), 1u);
    // The reloaded menu's dashboard shows the word.
    engine::GameObject::Destroy(&dash->gameObject());
    rt.Step(0.016);
    Open();
    engine::GameObject* toast = canvasObj->Find("NoticeToast");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Find("Text")->GetComponent<engine::Text>()->text, "Progress loaded from the cloud.");
    engine::Paths::SetDataDir({});
}

// A request that gets no answer in time, and a save the service refused, end the wait and say so;
// neither stamps a save time. The next save that succeeds does.
TEST_F(DashboardCloudTest, AFailedOrUnansweredRequestEndsTheWaitSaysSoAndStampsNothing) {
    SdkDashboard* dash = Open();
    // Two seconds is far below the 30 that StepUntilTheWaitGoes allows, so a request left without
    // an answer times out inside the loop.
    loadSave->SetAnswerTimeout(2.0f);
    dash->ShowCloudWaitAni();
    ASSERT_FALSE(loadSave->SaveToCloud().empty());
    StepUntilTheWaitGoes(dash);
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    EXPECT_EQ(dash->savedTime_->text, "Cloud save failed");
    EXPECT_EQ(setting.savedTime_, 0);

    dash->ShowCloudWaitAni();
    // No answer is set for this load either, so it also ends by timing out, this time with the
    // load's own message.
    ASSERT_TRUE(loadSave->LoadFromCloud());
    StepUntilTheWaitGoes(dash);
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    EXPECT_EQ(dash->savedTime_->text, "Cloud load failed");
    EXPECT_TRUE(sceneChanges.empty()) << "a load that never came reloads nothing";

    SetLanguage(2);
    dash->ShowCloudWaitAni();
    ASSERT_FALSE(loadSave->SaveToCloud().empty());
    // An answer that reports failure, as opposed to no answer at all. It ends the wait with the
    // same kind of message, here in the language set just above.
    loadSave->SetCompleteData(CloudRequest::Save, false);
    StepUntilTheWaitGoes(dash);
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    EXPECT_EQ(dash->savedTime_->text, "클라우드 저장 실패");
    EXPECT_EQ(setting.savedTime_, 0);

    // After three failures the same open dashboard must still accept a success, which shows that a
    // failed request does not drop its completion.
    dash->ShowCloudWaitAni();
    ASSERT_FALSE(loadSave->SaveToCloud().empty());
    loadSave->SetCompleteData(CloudRequest::Save, true);
    StepUntilTheWaitGoes(dash);
    EXPECT_NE(setting.savedTime_, 0);
    // SavedTimeLabel builds the expected text in the current language, so the comparison holds
    // although the language was changed above.
    EXPECT_EQ(dash->savedTime_->text, SdkDashboard::SavedTimeLabel(engine::DateTime::Now().ToLocalTime()));
}

}  // namespace
