/*
 * Keeps a rewarded-video service's state as flags under mutex_, with loads and shows queued as
 * jobs. LoadAd and Show set the flags, push a job and notify wake_; whatever runs the job ends it
 * through FinishLoad or FinishShow, which settle the flags and then raise the events. AdEvent
 * guards its handler list with a mutex of its own, so subscribing does not contend with the
 * service's lock.
 */
#include "ads/RewardedAd.h"

#include <cmath>
#include <optional>

#include "engine/app/Automation.h"
#include "engine/io/Log.h"

namespace ads {

int AdEvent::Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    handlers_.emplace_back(id, std::make_shared<const Handler>(std::move(handler)));
    return id;
}

void AdEvent::Unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    // Ids are handed out in rising order, so an unknown or already removed id matches nothing and
    // the call has no effect.
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void AdEvent::Raise(const void* sender, const std::shared_ptr<EventArgs>& args) const {
    // Handlers run outside the lock, so one may subscribe or unsubscribe from inside.
    std::vector<std::shared_ptr<const Handler>> copy;
    {
        std::lock_guard lock(mutex_);
        copy.reserve(handlers_.size());
        // Copies the shared pointers, not the functions: a handler unsubscribed during the raise
        // stays alive until its call is over.
        for (const auto& entry : handlers_) copy.push_back(entry.second);
    }
    for (const auto& handler : copy) {
        // Calling an empty std::function would throw, so such a handler is skipped.
        if (*handler) (*handler)(sender, args);
    }
}

size_t AdEvent::HandlerCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
}

RewardedAd& RewardedAd::Instance() {
    return engine::Slot<RewardedAd>::Require(
        "RewardedAd::Instance(): no rewarded-video service is installed (the game's roots install it; "
        "a test or tool without them holds a RewardedAd::Installation)");
}

RewardedAd::RewardedAd() : RewardedAd(Timing{}) {}

RewardedAd::RewardedAd(Timing timing) : timing_(timing) {}

RewardedAd::~RewardedAd() {
    {
        // Set under the lock so that a thread checking stop_ under it before waiting on wake_
        // cannot miss the notify.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // No thread exists until a job has needed one, and joining then would throw.
    if (worker_.joinable()) worker_.join();
}

void RewardedAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
    {
        std::lock_guard lock(mutex_);
        if (loading_ || loaded_) {
            engine::Log::Info("RewardedAd: a video is already " +
                              std::string(loading_ ? "loading" : "loaded"));
            return;
        }
        // Set when the job is queued, not when it runs, so two calls in a row queue one load.
        loading_ = true;
        jobs_.emplace_back(Job::Load, adUnitId);
        EnsureWorker();
    }
    wake_.notify_all();
}

bool RewardedAd::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return loaded_;
}

void RewardedAd::Show() {
    {
        std::lock_guard lock(mutex_);
        if (!loaded_ || showing_) {
            engine::Log::Warning("RewardedAd: Show() while no video is loaded");
            return;
        }
        // The video is used up by showing it; the next one needs a new LoadAd.
        loaded_ = false;
        showing_ = true;
        skip_ = false;
        // The countdown starts at this call, so a later SetTiming does not change the video
        // already showing.
        videoEnd_ = Clock::now() + Seconds(timing_.videoLength_sec);
        jobs_.emplace_back(Job::Show, loadedUnit_);
        EnsureWorker();
    }
    wake_.notify_all();
}

void RewardedAd::Skip() {
    {
        std::lock_guard lock(mutex_);
        if (!showing_) return;
        // Only marks the video; showing_ stays true until FinishShow runs and reads the mark.
        skip_ = true;
    }
    wake_.notify_all();
}

bool RewardedAd::IsShowing() const {
    std::lock_guard lock(mutex_);
    return showing_;
}

int RewardedAd::SecondsLeft() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return 0;
    const double left = std::chrono::duration<double>(videoEnd_ - Clock::now()).count();
    // Zero can be returned while IsShowing is still true: the time is up but FinishShow has not
    // run yet.
    return left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
}

std::string RewardedAd::AdUnitId() const {
    std::lock_guard lock(mutex_);
    return loaded_ || showing_ ? loadedUnit_ : std::string();
}

void RewardedAd::SetFailToLoad(bool fail) {
    std::lock_guard lock(mutex_);
    failToLoad_ = fail;
}

void RewardedAd::SetTiming(Timing timing) {
    std::lock_guard lock(mutex_);
    timing_ = timing;
}

RewardedAd::Timing RewardedAd::GetTiming() const {
    std::lock_guard lock(mutex_);
    return timing_;
}

void RewardedAd::RegisterAutomation() {
    engine::Automation::RegisterInvoker("RewardedAd", "Skip", [](std::optional<int>, std::string&) {
        // The service is looked up at each call, so the invoker reaches the one installed then.
        Instance().Skip();
        return true;
    });
    engine::Automation::RegisterInvoker("RewardedAd", "SetFailToLoad",
                                        [](std::optional<int> fail, std::string& error) {
                                            if (!fail) {
                                                error = "RewardedAd.SetFailToLoad needs 1 or 0";
                                                return false;
                                            }
                                            // Any number but 0 turns failing on, so 2 acts like 1.
                                            Instance().SetFailToLoad(*fail != 0);
                                            return true;
                                        });
}

RewardedAd::Clock::duration RewardedAd::Seconds(double s) {
    // Negative and NaN lengths become zero, because neither compares greater than 0.0.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s > 0.0 ? s : 0.0));
}

// Expects the lock held and returns with it held. loading_ is cleared before the events, so a
// failure handler may call LoadAd again at once.
void RewardedAd::FinishLoad(std::unique_lock<std::mutex>& lock, const std::string& unitId) {
    loading_ = false;
    if (failToLoad_ || unitId.empty()) {
        auto args = std::make_shared<AdFailedToLoadEventArgs>();
        args->Message = unitId.empty() ? "Invalid ad unit" : "No fill";
        lock.unlock();
        engine::Log::Info("RewardedAd: load failed: " + args->Message);
        OnAdFailedToLoad.Raise(this, args);
        lock.lock();
        return;
    }
    loaded_ = true;
    loadedUnit_ = unitId;
    // mutex_ is not recursive: a handler calling IsLoaded or Show would deadlock if the lock were
    // kept.
    lock.unlock();
    OnAdLoaded.Raise(this, std::make_shared<EventArgs>());
    lock.lock();
}

void RewardedAd::FinishShow(std::unique_lock<std::mutex>& lock) {
    // Read before skip_ is reset below. A skip that arrives after the time is up but before this
    // line still costs the reward.
    const bool earned = !skip_;
    showing_ = false;
    skip_ = false;
    if (!loaded_) loadedUnit_.clear();
    lock.unlock();
    if (earned) {
        auto reward = std::make_shared<Reward>();
        reward->Type = "Reward";
        reward->Amount = 1.0;
        OnUserEarnedReward.Raise(this, reward);
    }
    OnAdClosed.Raise(this, std::make_shared<EventArgs>());
    lock.lock();
}

}  // namespace ads
