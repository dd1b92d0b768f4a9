/*
 * Drives the rewarded-video manager against an in-process ad service that raises its events on
 * another thread, and checks what reaches the main thread and when. Requests go straight from
 * manager to service; closed and rewarded events come back through two mailboxes that a polling
 * routine empties while the runtime is stepped. Tests therefore wait in real time for the service
 * first, and step the runtime only afterwards to see deliveries. The fixture connects service,
 * configuration and mailboxes, and each test calls Init itself when it needs it.
 */
#include "rewards/AdsManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "AdEventRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "rewards/FirebaseConfig.h"

using namespace std::chrono_literals;
using Quillon::Kestrel::Util::EventArgs;
using Quillon::Kestrel::Util::ThreadCallback;
using rewards_test::AdEventRecorder;

namespace {

// Stands in for the game manager: owns the two mailboxes and polls them every 0.2 s of real time.
struct VideoHost : engine::Component {
    std::shared_ptr<ThreadCallback<VideoHost>> closed;
    std::shared_ptr<ThreadCallback<VideoHost>> rewarded;
    std::vector<std::pair<std::string, std::thread::id>> delivered;
};

class AdsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* root = engine::GameObject::Create("Game Manager");
        host_ = root->AddComponent<VideoHost>();
        ads_ = root->AddComponent<AdsManager>();
        // Runs inside a poll and requests the next video, so a finished show leads to a new load
        // without the test asking. It is created before the rewarded mailbox, which fixes the
        // delivery order checked below.
        host_->closed = ThreadCallback<VideoHost>::Create([this](const void*, std::shared_ptr<EventArgs>) {
            host_->delivered.emplace_back("closed", std::this_thread::get_id());
            ads_->CreateRewardVideo();
        });
        host_->rewarded = ThreadCallback<VideoHost>::Create([this](const void*, std::shared_ptr<EventArgs>) {
            host_->delivered.emplace_back("rewarded", std::this_thread::get_id());
        });
        host_->StartRoutine(ThreadCallback<VideoHost>::CheckRoutine(0.2f));
        ads_->SetRewardedAdService(&service_);
        ads_->SetFirebaseConfig(&config_);
        ads_->SetVideoMailboxes(host_->closed, host_->rewarded);
    }

    // The service outlives the runtime, whose teardown unsubscribes the manager.
    ads::RewardedAd service_{ads::RewardedAd::Timing{0.02, 0.2}};
    // Members are destroyed in reverse order, so this must stay declared below service_.
    engine::Runtime rt_;
    FirebaseConfig config_;
    VideoHost* host_ = nullptr;
    AdsManager* ads_ = nullptr;
};

TEST_F(AdsManagerTest, InitTakesTheRemoteUnitAndRequestsTheFirstVideo) {
    config_.Android_Rewardad = "remote-unit";
    AdEventRecorder events(service_);
    ads_->Init();
    EXPECT_EQ(ads_->AdsRewardMovieId(), "remote-unit");
    EXPECT_EQ(ads_->AdsRewardVideo(), &service_);
    // Init returns before the load completes on the service's thread, so the flag is still false
    // here.
    EXPECT_FALSE(ads_->IsRewardVideoLoad());
    ASSERT_TRUE(events.WaitFor(1));
    EXPECT_TRUE(ads_->IsRewardVideoLoad());
    EXPECT_EQ(service_.AdUnitId(), "remote-unit");
}

TEST_F(AdsManagerTest, BeforeInitNothingIsLoadedOrShown) {
    EXPECT_FALSE(ads_->IsRewardVideoLoad());
    EXPECT_FALSE(ads_->ShowRewardVideo());
    ads_->CreateRewardVideo();  // no service taken yet: nothing is requested
    // A zero timeout makes this an immediate check that the service has no work pending.
    EXPECT_FALSE(service_.WaitIdle(0ms) == false);
    EXPECT_EQ(service_.OnAdClosed.HandlerCount(), 0u);
}

TEST_F(AdsManagerTest, VideoEventsReachTheMainThreadOnlyThroughThePolling) {
    AdEventRecorder events(service_);
    ads_->Init();
    ASSERT_TRUE(events.WaitFor(1));
    rt_.Step(0.2);  // the first poll already ran inside StartRoutine; this is the next one

    ASSERT_TRUE(ads_->ShowRewardVideo());
    // The count is cumulative: the first load is 1, and the show adds three more.
    ASSERT_TRUE(events.WaitFor(4));      // opening, rewarded, closed, raised on the service's thread
    ASSERT_TRUE(service_.WaitIdle(2s));  // every handler of those events has run
    EXPECT_TRUE(host_->delivered.empty());

    rt_.Step(0.1);
    EXPECT_TRUE(host_->delivered.empty());  // not yet a whole polling interval
    rt_.Step(0.1);
    // Both events sat in their mailboxes until this poll, so rewarded arrives second although it
    // was raised before closed.
    ASSERT_EQ(host_->delivered.size(), 2u);
    EXPECT_EQ(host_->delivered[0].first, "closed");  // mailboxes are checked in creation order
    EXPECT_EQ(host_->delivered[1].first, "rewarded");
    for (const auto& d : host_->delivered) EXPECT_EQ(d.second, std::this_thread::get_id());

    // The closed handler asked for the next video.
    ASSERT_TRUE(events.WaitFor(5));
    EXPECT_EQ(events.Names().back(), "loaded");
    EXPECT_TRUE(ads_->IsRewardVideoLoad());
}

TEST_F(AdsManagerTest, FailedLoadLeavesNothingToShowUntilTheNextRequest) {
    service_.SetFailToLoad(true);
    AdEventRecorder events(service_);
    ads_->Init();
    ASSERT_TRUE(events.WaitFor(1));
    ASSERT_TRUE(service_.WaitIdle(2s));
    EXPECT_FALSE(ads_->IsRewardVideoLoad());
    EXPECT_FALSE(ads_->ShowRewardVideo());
    EXPECT_FALSE(service_.IsShowing());

    service_.SetFailToLoad(false);
    // A failed load is not retried by itself; the second recorded event comes from this request.
    ads_->CreateRewardVideo();
    ASSERT_TRUE(events.WaitFor(2));
    EXPECT_TRUE(ads_->IsRewardVideoLoad());
}

TEST_F(AdsManagerTest, DestroyedManagerLeavesNoHandlerOnTheService) {
    ads_->Init();
    EXPECT_EQ(service_.OnAdClosed.HandlerCount(), 1u);
    EXPECT_EQ(service_.OnUserEarnedReward.HandlerCount(), 1u);
    engine::GameObject::Destroy(ads_);
    rt_.Step(0.01);
    EXPECT_EQ(service_.OnAdClosed.HandlerCount(), 0u);
    EXPECT_EQ(service_.OnUserEarnedReward.HandlerCount(), 0u);
}

TEST_F(AdsManagerTest, InitTwiceSubscribesOnce) {
    ads_->Init();
    ads_->Init();
    // A second subscription would deliver each event twice, and one closed video would then
    // request two loads.
    EXPECT_EQ(service_.OnAdClosed.HandlerCount(), 1u);
    EXPECT_EQ(service_.OnUserEarnedReward.HandlerCount(), 1u);
}

}  // namespace
