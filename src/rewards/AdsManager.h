#pragma once
// Drives the advertising SDK's rewarded-video service for the game: loads a video for the unit
// named by the remote configuration, tells whether one is ready, shows it, and hands the service's
// closed and rewarded events (raised on the service's own thread) to the game manager's
// main-thread mailboxes. It sits on the game manager's object and lives for the whole run.
//
// Wiring, before Init: SetFirebaseConfig (the unit) and SetVideoMailboxes (where the events go).
// SetRewardedAdService replaces the application's service (tests use one of their own).

#include <functional>
#include <memory>
#include <string>

#include "ads/RewardedAd.h"
#include "engine/core/Component.h"
#include "kestrel/util/ThreadCallback.h"

class FirebaseConfig;

class AdsManager : public engine::Component {
  public:
    using VideoEventHandler =
        std::function<void(const void* sender, std::shared_ptr<Quillon::Kestrel::Util::EventArgs> args)>;

    AdsManager();
    ~AdsManager() override;

    void SetFirebaseConfig(const FirebaseConfig* config) { firebaseConfig_ = config; }
    void SetRewardedAdService(ads::RewardedAd* service) { service_ = service; }
    // Where the video's closed and rewarded events are handed; called on the service's thread.
    void SetVideoEventHandlers(VideoEventHandler closed, VideoEventHandler rewarded);
    // The usual handlers: the mailboxes' Handle. A mailbox that is gone receives nothing.
    template <class T>
    void SetVideoMailboxes(const std::shared_ptr<Quillon::Kestrel::Util::ThreadCallback<T>>& closed,
                           const std::shared_ptr<Quillon::Kestrel::Util::ThreadCallback<T>>& rewarded) {
        SetVideoEventHandlers(Forward(closed), Forward(rewarded));
    }

    // Takes the unit from Android_Rewardad, then InitVideoAds.
    void Init();
    // Takes the service, subscribes the closed and rewarded handlers, requests the first video.
    void InitVideoAds();
    // Requests a video when the service exists and none is loaded.
    void CreateRewardVideo();
    bool IsRewardVideoLoad() const;
    // Shows the loaded video; false when none is loaded.
    [[nodiscard]] bool ShowRewardVideo();

    const std::string& AdsRewardMovieId() const { return adsRewardMovieId; }
    ads::RewardedAd* AdsRewardVideo() const { return adsRewardVideo; }

  protected:
    void OnDestroy() override;

  private:
    template <class T>
    static VideoEventHandler Forward(
        const std::shared_ptr<Quillon::Kestrel::Util::ThreadCallback<T>>& mailbox) {
        std::weak_ptr<Quillon::Kestrel::Util::ThreadCallback<T>> weak = mailbox;
        return [weak](const void* sender, std::shared_ptr<Quillon::Kestrel::Util::EventArgs> args) {
            if (auto live = weak.lock()) live->Handle(sender, std::move(args));
        };
    }
    void Unsubscribe();

    std::string adsRewardMovieId;
    ads::RewardedAd* adsRewardVideo = nullptr;

    const FirebaseConfig* firebaseConfig_ = nullptr;
    ads::RewardedAd* service_ = nullptr;
    VideoEventHandler closedHandler_;
    VideoEventHandler rewardedHandler_;
    int closedSubscription_ = 0;
    int rewardedSubscription_ = 0;
};
