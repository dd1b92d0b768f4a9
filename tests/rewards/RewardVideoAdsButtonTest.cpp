/*
 * Drives the rewarded-video button with game frames, a movable clock and an ad service that works
 * on its own thread, and checks what the player sees and what a click costs. The button reports
 * its look through callbacks that write into fixture fields, so amount, countdown and icon state
 * are read without any UI objects. A typical test makes the button, loads a video through the ads
 * component, runs game time until the button's repeated check notices it, then clicks. Loading and
 * playing take real time, so tests wait for the service to go idle before they step the simulated
 * time.
 */
#include "rewards/RewardVideoAdsButton.h"

#include <gtest/gtest.h>

#include "WallClock.h"
#include "engine/app/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "rewards/AdsManager.h"
#include "rewards/FirebaseConfig.h"
#include "rewards/RewardVideoAdsManager.h"

using namespace std::chrono_literals;
using engine::TimeSpan;
using rewards_test::WallClock;

namespace {

// A screen with the button, the allowance of the player, and the ads component on its own service.
class RewardVideoAdsButtonTest : public ::testing::Test {
  protected:
    // The service and config are handed over here, but Init is left to LoadVideo or the test, so a
    // test can begin with no video requested.
    void SetUp() override {
        auto* root = engine::GameObject::Create("Game Manager");
        ads_ = root->AddComponent<AdsManager>();
        ads_->SetRewardedAdService(&service_);
        ads_->SetFirebaseConfig(&config_);
    }

    // Each test calls this itself because the state at creation matters: the button already checks
    // for a video while it is being added, before any frame runs.
    RewardVideoAdsButton* MakeButton() {
        auto* object = engine::GameObject::Create("VideoButton");
        RewardVideoAdsButton::Services services{&videoAds_, ads_, &config_, [this] { ++clicks_; }};
        RewardVideoAdsButton::Look look{[this](const std::string& s) { amountLabel_ = s; },
                                        [this](const std::string& s) { timerLabel_ = s; },
                                        [this](bool on) { iconEnabled_ = on; }};
        return object->AddComponent<RewardVideoAdsButton>(services, look);
    }

    // Init starts the load and the service thread finishes it. A failed ASSERT here leaves this
    // helper, not the calling test.
    void LoadVideo() {
        ads_->Init();
        ASSERT_TRUE(service_.WaitIdle(2s));
        ASSERT_TRUE(service_.IsLoaded());
    }

    // Game time and the wall clock move together, as on a device (frames below the engine's
    // longest game step).
    void Run(double seconds, double step = 0.25) {
        // The tolerance guards against rounding: ten steps of 0.1 add up to just under 1.0 and
        // would otherwise earn an eleventh frame. With the default 0.25, Run(1.0) makes four
        // steps.
        for (double t = 0; t < seconds - 1e-9; t += step) {
            // The clock moves first, so code running in the frame already sees the new time.
            clock_.AdvanceSeconds(step);
            rt_.Step(step);
        }
    }

    WallClock clock_;
    // Loads without delay and plays for 0.05 s of real time. Declared before the runtime, so it is
    // destroyed after it.
    ads::RewardedAd service_{ads::RewardedAd::Timing{0.0, 0.05}};
    engine::Runtime rt_;
    FirebaseConfig config_;
    RewardVideoAdsManager videoAds_;
    AdsManager* ads_ = nullptr;
    int clicks_ = 0;
    // The starting values of the labels and the icon differ from what the tests expect, so a match
    // proves that the button called back.
    std::string amountLabel_ = "?";
    std::string timerLabel_ = "?";
    bool iconEnabled_ = true;
};

TEST_F(RewardVideoAdsButtonTest, ShowsTheRemoteRewardAmountWhenItFirstRuns) {
    config_.RewardAdAmount = 500;
    RewardVideoAdsButton* button = MakeButton();
    rt_.Step(0.1);
    EXPECT_EQ(amountLabel_, "500");
    EXPECT_EQ(button->RewardAmountText(), "500");
}

TEST_F(RewardVideoAdsButtonTest, EnabledOnceACreditAndALoadedVideoBothExist) {
    // The allowance starts at three credits, so the video is the one thing lacking here.
    RewardVideoAdsButton* button = MakeButton();
    EXPECT_FALSE(iconEnabled_);  // no video yet
    EXPECT_TRUE(button->IsChecking());
    LoadVideo();
    Run(1.0);
    EXPECT_TRUE(iconEnabled_);
    EXPECT_TRUE(button->IsVideoLoaded());
    EXPECT_EQ(timerLabel_, "");
    EXPECT_FALSE(button->IsChecking());  // the check ends once a video is ready
}

TEST_F(RewardVideoAdsButtonTest, WithoutCreditsCountsDownOnceASecond) {
    LoadVideo();
    videoAds_.SetAccumulateAdsCount(0);
    // The period is ten minutes, so a start 9:55 ago leaves five seconds: 00:04 after one second,
    // 00:02 after three. After six seconds 10:01 have passed, which is beyond the period and
    // returns one credit.
    videoAds_.SetStartAdsRegenTime(clock_.Now() - TimeSpan(0, 9, 55));
    RewardVideoAdsButton* button = MakeButton();
    EXPECT_FALSE(iconEnabled_);
    Run(1.0);
    EXPECT_EQ(timerLabel_, "00:04");
    Run(2.0);
    EXPECT_EQ(timerLabel_, "00:02");
    Run(3.0);  // the period is over: the credit is back and the video is ready
    EXPECT_TRUE(iconEnabled_);
    EXPECT_EQ(timerLabel_, "");
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 1);
    EXPECT_TRUE(button->IsVideoLoaded());
}

TEST_F(RewardVideoAdsButtonTest, ClickUsesACreditShowsTheVideoAndChecksAgainFiveSecondsLater) {
    RewardVideoAdsButton* button = MakeButton();
    LoadVideo();
    Run(1.0);
    ASSERT_TRUE(iconEnabled_);

    button->OnButtonClicked();
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(iconEnabled_);
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 2);
    EXPECT_EQ(videoAds_.StartAdsRegenTime(), clock_.Now());
    EXPECT_TRUE(service_.IsShowing());

    // Two credits remain at this point, so it is the button's own disabled state that turns the
    // click away.
    button->OnButtonClicked();  // a second click before the next check takes nothing
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 2);

    ASSERT_TRUE(service_.WaitIdle(2s));  // the video ran; nobody asked for the next one yet
    ads_->CreateRewardVideo();           // what the game manager does on the closed event
    ASSERT_TRUE(service_.WaitIdle(2s));
    // The next check is due five seconds of game time after the click. At 4.5 s the loaded video
    // is still unnoticed; at 5.5 s the check has run.
    Run(4.5);
    EXPECT_FALSE(iconEnabled_);
    Run(1.0);
    EXPECT_TRUE(iconEnabled_);
}

TEST_F(RewardVideoAdsButtonTest, ClickWithoutVideoOrCreditDoesNothing) {
    RewardVideoAdsButton* button = MakeButton();
    button->OnButtonClicked();  // no video loaded
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 3);

    LoadVideo();
    Run(1.0);
    // The icon is already enabled when the credits are taken away, so the click has to look at the
    // credits again instead of relying on the last check.
    videoAds_.SetAccumulateAdsCount(0);
    videoAds_.SetStartAdsRegenTime(clock_.Now());
    button->OnButtonClicked();  // no credit left
    EXPECT_EQ(clicks_, 0);
    EXPECT_FALSE(service_.IsShowing());
}

TEST_F(RewardVideoAdsButtonTest, FailedLoadKeepsTheButtonDisabledAndAsking) {
    // Must be set before Init, which starts the first load.
    service_.SetFailToLoad(true);
    RewardVideoAdsButton* button = MakeButton();
    ads_->Init();
    ASSERT_TRUE(service_.WaitIdle(2s));
    Run(3.0);
    EXPECT_FALSE(iconEnabled_);
    EXPECT_TRUE(button->IsChecking());
}

TEST_F(RewardVideoAdsButtonTest, HiddenButtonStopsCheckingAndStartsAgainWhenShown) {
    RewardVideoAdsButton* button = MakeButton();
    button->gameObject().SetActive(false);
    EXPECT_FALSE(button->IsChecking());
    LoadVideo();
    Run(2.0);
    // The video has been ready for two seconds of game time, but a hidden button does not look for
    // it.
    EXPECT_FALSE(iconEnabled_);
    button->gameObject().SetActive(true);
    EXPECT_TRUE(iconEnabled_);  // the check finds the video at once
}

TEST_F(RewardVideoAdsButtonTest, ScriptClickReachesTheLiveButton) {
    RewardVideoAdsButton::RegisterAutomation();
    MakeButton();
    LoadVideo();
    Run(1.0);
    std::string error;
    ASSERT_TRUE(engine::Automation::Call("RewardVideoAdsButton", "OnButtonClicked", std::nullopt, error))
        << error;
    EXPECT_EQ(videoAds_.AccumulateAdsCount(), 2);
    EXPECT_TRUE(service_.IsShowing());
    // Lets the short video finish before the fixture is torn down.
    ASSERT_TRUE(service_.WaitIdle(2s));
}

}  // namespace
