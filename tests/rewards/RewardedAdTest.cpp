#include "ads/RewardedAd.h"

#include <gtest/gtest.h>

#include <thread>

#include "AdEventRecorder.h"
#include "engine/app/Automation.h"
#include "engine/io/Log.h"

using namespace std::chrono_literals;
using ads::AdRequest;
using ads::RewardedAd;
using rewards_test::AdEventRecorder;

namespace {

// A load takes 0.02 s and a video 0.3 s, short enough to play to the end in a test.
constexpr RewardedAd::Timing kQuick{0.02, 0.3};

TEST(RewardedAd, LoadCompletesLaterOnTheServiceThread) {
    // The load is slower than in kQuick so that the check straight after LoadAd() still finds it
    // unfinished.
    RewardedAd ad(RewardedAd::Timing{0.1, 0.3});
    AdEventRecorder events(ad);
    ad.LoadAd(AdRequest{}, "unit-a");
    EXPECT_FALSE(ad.IsLoaded());  // loading takes a while
    ASSERT_TRUE(events.WaitFor(1));
    const auto entries = events.Entries();
    EXPECT_EQ(entries[0].name, "loaded");
    EXPECT_NE(entries[0].thread, std::this_thread::get_id());
    EXPECT_EQ(entries[0].sender, &ad);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(ad.AdUnitId(), "unit-a");
}

TEST(RewardedAd, ShowPlaysThePlaceholderThenRewardsAndClosesFromItsThread) {
    RewardedAd ad(kQuick);
    AdEventRecorder events(ad);
    ad.LoadAd(AdRequest{}, "unit-a");
    ASSERT_TRUE(events.WaitFor(1));

    ad.Show();
    EXPECT_TRUE(ad.IsShowing());  // presented at once
    EXPECT_FALSE(ad.IsLoaded());  // the video is used up
    EXPECT_EQ(ad.SecondsLeft(), 1);
    // Four in total: the earlier "loaded" and the three events of the video.
    ASSERT_TRUE(events.WaitFor(4));
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"loaded", "opening", "rewarded", "closed"}));
    for (const auto& e : events.Entries()) EXPECT_NE(e.thread, std::this_thread::get_id()) << e.name;
    // "closed" is raised from the service's thread, which may still be finishing when the recorder
    // sees it; the state is checked once it is idle.
    ASSERT_TRUE(ad.WaitIdle(2s));
    EXPECT_FALSE(ad.IsShowing());
    EXPECT_EQ(ad.SecondsLeft(), 0);
    EXPECT_EQ(ad.AdUnitId(), "");
}

// With 3.5 s to play the countdown reads 4, where rounding down would give 3. The skip saves
// waiting for the rest of the video.
TEST(RewardedAd, CountdownShowsWholeSecondsLeftRoundedUp) {
    RewardedAd ad(RewardedAd::Timing{0.0, 3.5});
    AdEventRecorder events(ad);
    ad.LoadAd(AdRequest{}, "unit-a");
    ASSERT_TRUE(events.WaitFor(1));
    ad.Show();
    EXPECT_EQ(ad.SecondsLeft(), 4);
    ad.Skip();
    ASSERT_TRUE(ad.WaitIdle(2s));
}

TEST(RewardedAd, SkippedVideoClosesWithoutReward) {
    // Thirty seconds is far beyond the two-second wait below, so only the skip can end this video
    // in time.
    RewardedAd ad(RewardedAd::Timing{0.0, 30.0});
    AdEventRecorder events(ad);
    ad.LoadAd(AdRequest{}, "unit-a");
    ASSERT_TRUE(events.WaitFor(1));
    ad.Show();
    ad.Skip();
    ASSERT_TRUE(events.WaitFor(3));
    ASSERT_TRUE(ad.WaitIdle(2s));
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST(RewardedAd, FailingLoadReportsNoFillAndLoadsAgainLater) {
    RewardedAd ad(kQuick);
    AdEventRecorder events(ad);
    ad.SetFailToLoad(true);
    ad.LoadAd(AdRequest{}, "unit-a");
    ASSERT_TRUE(events.WaitFor(1));
    // A load requested while another is in progress is ignored, so the first must be over before
    // the retry.
    ASSERT_TRUE(ad.WaitIdle(2s));
    EXPECT_FALSE(ad.IsLoaded());
    auto entries = events.Entries();
    EXPECT_EQ(entries[0].name, "failed");
    // The cast is not checked at run time; it relies on this entry being the "failed" event.
    EXPECT_EQ(static_cast<ads::AdFailedToLoadEventArgs*>(entries[0].args.get())->Message, "No fill");

    ad.SetFailToLoad(false);
    ad.LoadAd(AdRequest{}, "unit-a");
    ASSERT_TRUE(events.WaitFor(2));
    EXPECT_EQ(events.Names().back(), "loaded");
    EXPECT_TRUE(ad.IsLoaded());
}

TEST(RewardedAd, EmptyUnitFailsToLoad) {
    RewardedAd ad(kQuick);
    AdEventRecorder events(ad);
    ad.LoadAd(AdRequest{}, "");
    ASSERT_TRUE(events.WaitFor(1));
    EXPECT_EQ(events.Names(), std::vector<std::string>{"failed"});
    EXPECT_FALSE(ad.IsLoaded());
}

// "unit-b" is requested during the first load and "unit-c" after it. The idle wait gives a wrongly
// accepted load time to finish and show up as a second "loaded".
TEST(RewardedAd, SecondLoadWhileLoadingOrLoadedIsIgnored) {
    RewardedAd ad(kQuick);
    AdEventRecorder events(ad);
    ad.LoadAd(AdRequest{}, "unit-a");
    ad.LoadAd(AdRequest{}, "unit-b");
    ASSERT_TRUE(events.WaitFor(1));
    ad.LoadAd(AdRequest{}, "unit-c");
    ASSERT_TRUE(ad.WaitIdle(2s));
    EXPECT_EQ(events.Names(), std::vector<std::string>{"loaded"});
    EXPECT_EQ(ad.AdUnitId(), "unit-a");
}

TEST(RewardedAd, ShowWithoutLoadedVideoDoesNothing) {
    RewardedAd ad(kQuick);
    AdEventRecorder events(ad);
    engine::LogCapture log;
    ad.Show();
    EXPECT_FALSE(ad.IsShowing());
    EXPECT_TRUE(log.Contains("Show() while no video is loaded"));
    // Expects the wait to time out, so a passing run spends the full 100 ms here.
    EXPECT_FALSE(events.WaitFor(1, 100ms));
}

// Unlike a request made while loading or loaded, one made during a video is kept. The fifth event
// is the load of "unit-b", which comes after "closed".
TEST(RewardedAd, LoadRequestedDuringAVideoRunsAfterIt) {
    RewardedAd ad(kQuick);
    AdEventRecorder events(ad);
    ad.LoadAd(AdRequest{}, "unit-a");
    ASSERT_TRUE(events.WaitFor(1));
    ad.Show();
    ad.LoadAd(AdRequest{}, "unit-b");
    ASSERT_TRUE(events.WaitFor(5));
    ASSERT_TRUE(ad.WaitIdle(2s));
    EXPECT_EQ(events.Names(),
              (std::vector<std::string>{"loaded", "opening", "rewarded", "closed", "loaded"}));
    EXPECT_EQ(ad.AdUnitId(), "unit-b");
}

TEST(RewardedAd, DestroyedDuringAVideoStopsWithoutEvents) {
    auto ad = std::make_unique<RewardedAd>(RewardedAd::Timing{0.0, 30.0});
    auto events = std::make_unique<AdEventRecorder>(*ad);
    ad->LoadAd(AdRequest{}, "unit-a");
    ASSERT_TRUE(events->WaitFor(1));
    ad->Show();
    // Waiting for "opening" makes sure the video is under way when the service is destroyed.
    ASSERT_TRUE(events->WaitFor(2));
    const auto before = std::chrono::steady_clock::now();
    // The recorder was built on the service, so it goes first.
    events.reset();
    ad.reset();  // must not wait for the 30-second video
    EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}

TEST(RewardedAd, HandlerRemovedReceivesNothingMore) {
    RewardedAd ad(kQuick);
    int calls = 0;
    const int id = ad.OnAdLoaded.Subscribe([&](const void*, std::shared_ptr<ads::EventArgs>) { ++calls; });
    ad.OnAdLoaded.Unsubscribe(id);
    EXPECT_EQ(ad.OnAdLoaded.HandlerCount(), 0u);
    ad.LoadAd(AdRequest{}, "unit-a");
    ASSERT_TRUE(ad.WaitIdle(2s));
    EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

TEST(RewardedAdAutomation, ScriptsSwitchLoadFailuresOfTheApplicationsService) {
    RewardedAd::RegisterAutomation();
    std::string error;
    // The call lacks its argument, so it is refused and the reason is put in error.
    EXPECT_FALSE(engine::Automation::Call("RewardedAd", "SetFailToLoad", std::nullopt, error));
    EXPECT_EQ(error, "RewardedAd.SetFailToLoad needs 1 or 0");

    const RewardedAd::Installation installed;
    RewardedAd& app = RewardedAd::Instance();
    const RewardedAd::Timing saved = app.GetTiming();
    app.SetTiming(kQuick);
    ASSERT_TRUE(engine::Automation::Call("RewardedAd", "SetFailToLoad", 1, error)) << error;
    app.LoadAd(AdRequest{}, "unit-a");
    ASSERT_TRUE(app.WaitIdle(2s));
    // The failed load shows that the script's switch reached this same instance.
    EXPECT_FALSE(app.IsLoaded());
    ASSERT_TRUE(engine::Automation::Call("RewardedAd", "SetFailToLoad", 0, error)) << error;
    EXPECT_TRUE(
        engine::Automation::Call("RewardedAd", "Skip", std::nullopt, error));  // nothing showing: no effect
    app.SetTiming(saved);
}

}  // namespace
