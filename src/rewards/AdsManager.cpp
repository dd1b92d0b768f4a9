/*
 * Connects the game's two event handlers to a rewarded-video service and requests and shows its
 * videos. Init picks the unit and continues into InitVideoAds, which reads the handlers and the
 * chosen service, so both must be set beforehand.
 */
#include "rewards/AdsManager.h"

#include "kestrel/util/LogWrapper.h"
#include "rewards/FirebaseConfig.h"

AdsManager::AdsManager() : adsRewardMovieId(FirebaseConfig().Android_Rewardad) {}

AdsManager::~AdsManager() {
    Unsubscribe();
}

void AdsManager::SetVideoEventHandlers(VideoEventHandler closed, VideoEventHandler rewarded) {
    closedHandler_ = std::move(closed);
    rewardedHandler_ = std::move(rewarded);
}

void AdsManager::Init() {
    if (firebaseConfig_) {
        adsRewardMovieId = firebaseConfig_->Android_Rewardad;
    } else {
        LogWrapper::Instance().Logging(LT_Warning,
                                       "AdsManager.Init() without remote configuration; built-in unit used");
    }
    InitVideoAds();
}

void AdsManager::InitVideoAds() {
    // Drops the old subscriptions while adsRewardVideo still points to the service that issued
    // them; a repeated Init therefore does not deliver an event twice.
    Unsubscribe();
    adsRewardVideo = service_ ? service_ : &ads::RewardedAd::Instance();
    // The handlers run on the service's thread; they only post into the mailboxes.
    if (closedHandler_) closedSubscription_ = adsRewardVideo->OnAdClosed.Subscribe(closedHandler_);
    if (rewardedHandler_)
        rewardedSubscription_ = adsRewardVideo->OnUserEarnedReward.Subscribe(rewardedHandler_);
    CreateRewardVideo();
}

void AdsManager::CreateRewardVideo() {
    if (!adsRewardVideo || adsRewardVideo->IsLoaded()) return;
    adsRewardVideo->LoadAd(ads::AdRequest{}, adsRewardMovieId);
}

bool AdsManager::IsRewardVideoLoad() const {
    return adsRewardVideo && adsRewardVideo->IsLoaded();
}

bool AdsManager::ShowRewardVideo() {
    if (!IsRewardVideoLoad()) return false;
    // Nothing here requests a following video; that takes another CreateRewardVideo.
    adsRewardVideo->Show();
    return true;
}

void AdsManager::OnDestroy() {
    Unsubscribe();
}

// A zero token means not subscribed. Clearing both lets the destructor run this again after
// OnDestroy without effect.
void AdsManager::Unsubscribe() {
    if (!adsRewardVideo) return;
    if (closedSubscription_) adsRewardVideo->OnAdClosed.Unsubscribe(closedSubscription_);
    if (rewardedSubscription_) adsRewardVideo->OnUserEarnedReward.Unsubscribe(rewardedSubscription_);
    closedSubscription_ = 0;
    rewardedSubscription_ = 0;
}
