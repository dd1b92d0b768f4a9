#pragma once
// The rewarded-video button of the screens: shows the reward amount, counts down to the next
// viewing credit, looks enabled while a credit and a loaded video both exist, and starts a viewing
// when clicked. This is the button's logic; the screen that places it hands in the services and
// binds the look (labels, icon, animation) to its own widgets.
//
// While enabled it runs CheckRewardVideoLoad, which polls once a second until a video can be
// watched; a click disables the look, uses a credit, shows the video and checks again 5 s later.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

class AdsManager;
class FirebaseConfig;
class RewardVideoAdsManager;

class RewardVideoAdsButton : public engine::Component {
  public:
    // What the button needs from the game (the game manager's records in the game).
    struct Services {
        RewardVideoAdsManager* videoAds = nullptr;  // the player's allowance
        AdsManager* ads = nullptr;
        const FirebaseConfig* config = nullptr;  // RewardAdAmount
        std::function<void()> playClickSound;    // the shared normal button click
    };

    // The screen's widgets: the amount label, the countdown label, and the enabled look (the icon
    // picture and the enable animation). Each hook may be left empty.
    struct Look {
        std::function<void(const std::string&)> rewardAmount;  // rewardAmount_
        std::function<void(const std::string&)> timer;         // timer_
        std::function<void(bool enabled)> enabled;             // icon_, enableAni_
    };

    RewardVideoAdsButton() = default;
    explicit RewardVideoAdsButton(Services services, Look look = {});

    void SetServices(Services services) { services_ = std::move(services); }
    void SetLook(Look look);

    // The click handler.
    void OnButtonClicked();
    // Switches the look: enabled shows iconEnable_, plays enableAni_ and clears the timer;
    // disabled stops the animation and shows iconDisable_, leaving the timer as it is.
    void SetEnable(bool enable);
    void SfxNormalButtonSound();

    // Script operation "RewardVideoAdsButton.OnButtonClicked" (the live button).
    static void RegisterAutomation();

    // The countdown to the next credit: "{0:D2}:{1:D2}" of the minutes and seconds left.
    static std::string CountdownText(const RewardVideoAdsManager& videoAds, engine::DateTime now);

    // What the look shows now (also for screens that draw by polling).
    const std::string& RewardAmountText() const { return rewardAmountText_; }
    const std::string& TimerText() const { return timerText_; }
    bool IsEnabledLook() const { return enabledLook_; }
    bool IsVideoLoaded() const { return isVideoLoaded_; }
    bool IsChecking() const { return checkHandle_.IsRunning(); }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine CheckRewardVideoLoad();
    engine::Routine DelayAndCheck();
    void StartCheck();
    void ShowTimer(std::string text);

    Services services_;
    Look look_;
    std::string rewardAmountText_;
    std::string timerText_;
    bool enabledLook_ = false;
    bool isVideoLoaded_ = false;
    engine::RoutineHandle checkHandle_;
    engine::RoutineHandle delayHandle_;
};
