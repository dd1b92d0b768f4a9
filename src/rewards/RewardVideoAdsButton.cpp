/*
 * Finds out by polling when a video can be watched and turns a click into a viewing.
 * CheckRewardVideoLoad waits first for a credit from the allowance manager, then for a loaded
 * video, and ends once it has enabled the button. A click spends both and starts DelayAndCheck,
 * which brings the polling back after a pause. The amount, timer text and enabled state are kept
 * here as well as sent to the look's hooks, so a look bound later can be brought up to date.
 */
#include "rewards/RewardVideoAdsButton.h"

#include "engine/app/Automation.h"
#include "engine/core/Format.h"
#include "engine/io/Log.h"
#include "rewards/AdsManager.h"
#include "rewards/FirebaseConfig.h"
#include "rewards/RewardVideoAdsManager.h"

namespace {
constexpr float kCheckInterval_sec = 1.0f;
constexpr float kAfterClickDelay_sec = 5.0f;

// Pads to two digits, so 5 becomes "05"; if the formatter gives no result, the plain number is
// used.
std::string TwoDigits(int value) {
    return engine::FormatInteger(value, "D2").value_or(std::to_string(value));
}
}  // namespace

RewardVideoAdsButton::RewardVideoAdsButton(Services services, Look look)
    : services_(std::move(services)), look_(std::move(look)) {}

void RewardVideoAdsButton::SetLook(Look look) {
    look_ = std::move(look);
    // A late binding still shows what the button shows already.
    if (look_.rewardAmount && !rewardAmountText_.empty()) look_.rewardAmount(rewardAmountText_);
    // Unlike the amount, an empty timer text is passed on too, since empty is what clears the
    // label.
    if (look_.timer) look_.timer(timerText_);
    if (look_.enabled) look_.enabled(enabledLook_);
}

void RewardVideoAdsButton::Start() {
    // Without a config, the amount comes from a default-constructed FirebaseConfig.
    const int amount = services_.config ? services_.config->RewardAdAmount : FirebaseConfig().RewardAdAmount;
    rewardAmountText_ = std::to_string(amount);
    if (look_.rewardAmount) look_.rewardAmount(rewardAmountText_);
}

void RewardVideoAdsButton::OnEnable() {
    StartCheck();
}

void RewardVideoAdsButton::OnDisable() {
    // Disabling only the component does not stop routines in the engine; the button's checks end here.
    StopRoutine(checkHandle_);
    StopRoutine(delayHandle_);
}

void RewardVideoAdsButton::OnButtonClicked() {
    RewardVideoAdsManager* videoAds = services_.videoAds;
    if (!videoAds) return;
    // Credits are brought up to date first, so one that came due since the last poll counts for
    // this click.
    videoAds->CheckVideoRegenTime(true);
    if (videoAds->AccumulateAdsCount() <= 0 || !isVideoLoaded_) return;

    SfxNormalButtonSound();
    SetEnable(false);
    // The video found by the last check is being used up: a second click before the next check
    // must not take another credit for a video that is not there.
    isVideoLoaded_ = false;
    videoAds->ShowVideoAds();
    if (services_.ads && !services_.ads->ShowRewardVideo())
        engine::Log::Warning("RewardVideoAdsButton: the rewarded video was gone when it was to be shown");
    StopRoutine(delayHandle_);
    delayHandle_ = StartRoutine(DelayAndCheck());
}

void RewardVideoAdsButton::SetEnable(bool enable) {
    enabledLook_ = enable;
    if (look_.enabled) look_.enabled(enable);
    if (enable) ShowTimer("");
}

void RewardVideoAdsButton::SfxNormalButtonSound() {
    if (services_.playClickSound) services_.playClickSound();
}

void RewardVideoAdsButton::RegisterAutomation() {
    engine::Automation::Register("RewardVideoAdsButton", "OnButtonClicked",
                                 &RewardVideoAdsButton::OnButtonClicked);
}

std::string RewardVideoAdsButton::CountdownText(const RewardVideoAdsManager& videoAds, engine::DateTime now) {
    // With a 10-minute period and a clock started 3 minutes 25 seconds ago, 6 minutes 35 seconds
    // remain, shown as "06:35".
    const engine::TimeSpan remaining = videoAds.RegenPeriod() - (now - videoAds.StartAdsRegenTime());
    return TwoDigits(remaining.Minutes()) + ":" + TwoDigits(remaining.Seconds());
}

void RewardVideoAdsButton::StartCheck() {
    // The earlier check is stopped first, so two polling loops never drive the same look.
    StopRoutine(checkHandle_);
    checkHandle_ = StartRoutine(CheckRewardVideoLoad());
}

void RewardVideoAdsButton::ShowTimer(std::string text) {
    timerText_ = std::move(text);
    if (look_.timer) look_.timer(timerText_);
}

engine::Routine RewardVideoAdsButton::CheckRewardVideoLoad() {
    SetEnable(false);
    // Credits first: while none is left, count down once a second.
    for (;;) {
        RewardVideoAdsManager* videoAds = services_.videoAds;
        if (videoAds) {
            videoAds->CheckVideoRegenTime(true);
            if (videoAds->AccumulateAdsCount() > 0) break;
        }
        co_await engine::WaitSeconds{kCheckInterval_sec};
        // Read again after the wait, because SetServices may have replaced the manager meanwhile.
        videoAds = services_.videoAds;
        // A zero start means no period is running, so there is nothing to count down.
        if (videoAds && !videoAds->StartAdsRegenTime().IsZero()) {
            ShowTimer(CountdownText(*videoAds, engine::DateTime::Now()));
        }
    }
    ShowTimer("");
    // Then a loaded video.
    for (;;) {
        isVideoLoaded_ = services_.ads && services_.ads->IsRewardVideoLoad();
        if (isVideoLoaded_) break;
        co_await engine::WaitSeconds{kCheckInterval_sec};
    }
    SetEnable(true);
}

engine::Routine RewardVideoAdsButton::DelayAndCheck() {
    co_await engine::WaitSeconds{kAfterClickDelay_sec};
    StartCheck();
}
