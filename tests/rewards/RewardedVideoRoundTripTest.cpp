// A rewarded video from the button to the saved gold, with the pieces the game wires at start-up:
// the save logic on a real preference store file, the desktop service family, the advertising
// stand-in on its own thread, and a root that owns the two mailboxes and polls them every 0.2 s of
// real time, paying the reward as the game manager does.

#include <gtest/gtest.h>

#include <thread>

#include "AdEventRecorder.h"
#include "RemoteServiceFamily.h"
#include "WallClock.h"
#include "data/KeyString.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/PreferenceStore.h"
#include "kestrel/api/CloudSync.h"
#include "kestrel/api/LogEvent.h"
#include "kestrel/util/ThreadCallback.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "rewards/AdsManager.h"
#include "rewards/DailyLoginRewardManager.h"
#include "rewards/FirebaseConfig.h"
#include "rewards/RewardVideoAdsButton.h"
#include "support/TempDir.h"

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Quillon::Kestrel::Api::CloudSync;
using Quillon::Kestrel::Util::EventArgs;
using Quillon::Kestrel::Util::ThreadCallback;

namespace {

// The application root's share of the rewarded video: the mailboxes and what their deliveries do.
struct RewardRoot : engine::Component {
    std::shared_ptr<ThreadCallback<RewardRoot>> tcbVideoAdsClosed_;
    std::shared_ptr<ThreadCallback<RewardRoot>> tcbVideoAdsReward_;
    Player* player_ = nullptr;
    LoadSave* loadSave_ = nullptr;
    AdsManager* adsManager_ = nullptr;
    const FirebaseConfig* firebaseConfig_ = nullptr;
    std::vector<std::thread::id> rewardThreads;
    int shownRewards = 0;

    void CreateMailboxes() {
        tcbVideoAdsClosed_ = ThreadCallback<RewardRoot>::Create(
            [this](const void*, std::shared_ptr<EventArgs>) { adsManager_->CreateRewardVideo(); });
        tcbVideoAdsReward_ =
            ThreadCallback<RewardRoot>::Create([this](const void*, std::shared_ptr<EventArgs>) {
                rewardThreads.push_back(std::this_thread::get_id());
                Quillon::Kestrel::Api::LogEvent("AdsReward")
                    .Param("amount", firebaseConfig_->RewardAdAmount)
                    .Send();
                player_->AddGold(firebaseConfig_->RewardAdAmount, true);
                (void)loadSave_->SaveToLocalFile();  // as the game grants it: a failure is logged
                ++shownRewards;
            });
        StartRoutine(ThreadCallback<RewardRoot>::CheckRoutine(0.2f));
    }
};

class RewardedVideoRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        rewards_test::ShutdownFacades();
        ASSERT_TRUE(store_.Open(dir_ / "prefs.sqlite3"));
        auto* object = engine::GameObject::Create("Game Manager");
        root_ = object->AddComponent<RewardRoot>();
        loadSave_ = object->AddComponent<LoadSave>();
        ads_ = object->AddComponent<AdsManager>();

        // The start-up order of the game manager.
        loadSave_->SetStore(&store_);
        loadSave_->SetRecords(&player_, &quests_, &setting_);
        player_.SetLoadSave(loadSave_);
        quests_.SetPlayer(&player_);
        quests_.SetLoadSave(loadSave_);
        loadSave_->Init();
        loadSave_->LoadSettingFromLocalFile();
        (void)loadSave_->LoadFromLocalFile();  // as the game starts: a failure is logged
        loadSave_->InitICloudStorage();
        config_.Init();
        config_.ReadFromFirebase();
        root_->player_ = &player_;
        root_->loadSave_ = loadSave_;
        root_->adsManager_ = ads_;
        root_->firebaseConfig_ = &config_;
        root_->CreateMailboxes();
        ads_->SetRewardedAdService(&service_);
        ads_->SetFirebaseConfig(&config_);
        ads_->SetVideoMailboxes(root_->tcbVideoAdsClosed_, root_->tcbVideoAdsReward_);
        ads_->Init();
    }
    void TearDown() override { rewards_test::ShutdownFacades(); }

    // The gold of the player part as the file holds it.
    int64_t StoredGold() const {
        engine::PreferenceStore reader;
        EXPECT_TRUE(reader.Open(dir_ / "prefs.sqlite3"));
        const Json player = Json::parse(reader.GetString(KeyString::LS::Player), nullptr, false);
        return player.is_object() ? player.value(KeyString::LS::Gold, int64_t{-1}) : -1;
    }

    RewardVideoAdsButton* MakeButton() {
        return engine::GameObject::Create("VideoButton")
            ->AddComponent<RewardVideoAdsButton>(
                RewardVideoAdsButton::Services{&player_.rewardVideoAdsManager_, ads_, &config_, {}});
    }

    // Game time and the wall clock together.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            clock_.AdvanceSeconds(0.1);
            rt_.Step(0.1);
        }
    }

    testsupport::TempDir dir_;
    rewards_test::WallClock clock_;
    ads::RewardedAd service_{ads::RewardedAd::Timing{0.02, 0.1}};
    engine::Runtime rt_;
    engine::PreferenceStore store_;
    Player player_;
    QuestManager quests_;
    GameSetting setting_;
    FirebaseConfig config_;
    RewardRoot* root_ = nullptr;
    LoadSave* loadSave_ = nullptr;
    AdsManager* ads_ = nullptr;
};

TEST_F(RewardedVideoRoundTrip, RewardIsPaidOnTheMainThreadWithinOnePollAndThePlayerPartIsSaved) {
    ASSERT_TRUE(service_.WaitIdle(2s));
    RewardVideoAdsButton* button = MakeButton();
    Run(1.0);
    ASSERT_TRUE(button->IsEnabledLook());
    ASSERT_EQ(StoredGold(), 0);

    rewards_test::AdEventRecorder events(service_);
    button->OnButtonClicked();
    ASSERT_TRUE(events.WaitFor(3));  // opening, rewarded, closed
    ASSERT_TRUE(service_.WaitIdle(2s));
    for (const auto& e : events.Entries()) EXPECT_NE(e.thread, std::this_thread::get_id()) << e.name;
    EXPECT_EQ(player_.Gold(), 0);  // raised, not yet delivered

    rt_.Step(0.2);  // one polling interval
    EXPECT_EQ(player_.Gold(), 200);
    ASSERT_EQ(root_->rewardThreads.size(), 1u);
    EXPECT_EQ(root_->rewardThreads[0], std::this_thread::get_id());
    EXPECT_EQ(StoredGold(), 200);
    EXPECT_EQ(player_.rewardVideoAdsManager_.AccumulateAdsCount(), 2);

    // The closed event asked for the next video; five seconds after the click the button finds it.
    ASSERT_TRUE(service_.WaitIdle(2s));
    EXPECT_TRUE(service_.IsLoaded());
    Run(5.0);
    EXPECT_TRUE(button->IsEnabledLook());
    EXPECT_EQ(root_->shownRewards, 1);
}

TEST_F(RewardedVideoRoundTrip, UsedCreditIsMirroredOnlyWhileCloudSavingIsOn) {
    CloudSync& cloud = *CloudSync::Instance();
    setting_.iCloudSave_ = false;
    player_.rewardVideoAdsManager_.ShowVideoAds();
    EXPECT_EQ(player_.rewardVideoAdsManager_.AccumulateAdsCount(), 2);
    EXPECT_EQ(cloud.GetLong(KeyString::IC::PP::AdsCount), 0);
    EXPECT_EQ(cloud.GetLong(KeyString::IC::PP::AdsRegenTime), 0);

    setting_.iCloudSave_ = true;
    player_.rewardVideoAdsManager_.ShowVideoAds();
    EXPECT_EQ(cloud.GetLong(KeyString::IC::PP::AdsCount), 1);
    EXPECT_EQ(engine::DateTime::FromPacked(cloud.GetLong(KeyString::IC::PP::AdsRegenTime)), clock_.Now());
}

TEST_F(RewardedVideoRoundTrip, StoredAllowanceComesBackWithThePeriodsThatPassedWhileClosed) {
    player_.rewardVideoAdsManager_.ShowVideoAds();
    player_.rewardVideoAdsManager_.ShowVideoAds();
    player_.rewardVideoAdsManager_.ShowVideoAds();
    EXPECT_TRUE(loadSave_->SaveToLocalFile());

    clock_.Advance(engine::TimeSpan(0, 25, 0));  // the game stays closed for 25 minutes
    Player later;
    QuestManager laterQuests;
    GameSetting laterSetting;
    auto* other = engine::GameObject::Create("Next run")->AddComponent<LoadSave>();
    other->SetStore(&store_);
    other->SetRecords(&later, &laterQuests, &laterSetting);
    other->Init();
    EXPECT_TRUE(other->LoadFromLocalFile());
    EXPECT_EQ(later.rewardVideoAdsManager_.AccumulateAdsCount(), 2);
    EXPECT_EQ(later.rewardVideoAdsManager_.StartAdsRegenTime(),
              player_.rewardVideoAdsManager_.StartAdsRegenTime() + engine::TimeSpan(0, 20, 0));
}

TEST_F(RewardedVideoRoundTrip, DailyClaimIsMirroredSavedAndBlocksTheSameDayAfterARestart) {
    clock_.Set(2024, 5, 14, 23, 59);
    DailyLoginRewardManager& daily = player_.dailyRewardManager_;
    daily.SetFirebaseConfig(&config_);
    // What the reward window's OK does.
    ASSERT_EQ(player_.AddGold(daily.GetReward(), true), 200);
    CloudSync& cloud = *CloudSync::Instance();
    EXPECT_EQ(cloud.GetLong(KeyString::IC::PP::LoginDays), 1);
    EXPECT_EQ(engine::DateTime::FromPacked(cloud.GetLong(KeyString::IC::PP::RewardDate)), clock_.Now());
    EXPECT_EQ(StoredGold(), 200);

    Player later;
    QuestManager laterQuests;
    GameSetting laterSetting;
    auto* other = engine::GameObject::Create("Next run")->AddComponent<LoadSave>();
    other->SetStore(&store_);
    other->SetRecords(&later, &laterQuests, &laterSetting);
    other->Init();
    EXPECT_TRUE(other->LoadFromLocalFile());
    EXPECT_FALSE(later.dailyRewardManager_.CanGetReward());
    EXPECT_EQ(later.dailyRewardManager_.CalcReward(), 240);
    clock_.Set(2024, 5, 15, 0, 1);
    EXPECT_TRUE(later.dailyRewardManager_.CanGetReward());
}

TEST_F(RewardedVideoRoundTrip, FailedLoadPaysNothingAndTheButtonStaysDisabled) {
    ASSERT_TRUE(service_.WaitIdle(2s));
    // Use up the loaded video with a skip, then let every later load fail.
    service_.SetFailToLoad(true);
    ASSERT_TRUE(ads_->ShowRewardVideo());
    service_.Skip();
    ASSERT_TRUE(service_.WaitIdle(2s));
    rt_.Step(0.2);  // closed delivered: the next load is asked for, and fails
    ASSERT_TRUE(service_.WaitIdle(2s));

    RewardVideoAdsButton* button = MakeButton();
    Run(3.0);
    EXPECT_FALSE(button->IsEnabledLook());
    button->OnButtonClicked();
    EXPECT_EQ(player_.rewardVideoAdsManager_.AccumulateAdsCount(), 3);
    EXPECT_EQ(player_.Gold(), 0);
    EXPECT_EQ(root_->shownRewards, 0);
}

}  // namespace
