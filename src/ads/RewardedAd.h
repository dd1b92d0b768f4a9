#pragma once
// Our stand-in for the advertising vendor's rewarded-video service, which does not exist on the
// desktop. It is shaped like the phone SDK: one service object per application, LoadAd for an
// advertising unit, a loaded flag, Show, and events raised on the service's own thread. Loading
// finishes after a short delay; a shown video is a full-screen placeholder that counts down (the
// screens draw it from IsShowing / SecondsLeft) and then raises rewarded and closed from the
// worker thread, so the game's thread mailboxes are exercised as on a phone.
//
// Handlers run on the worker thread: they must only hand the event over (ThreadCallback::Handle),
// never touch game state.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Installation.h"
#include "kestrel/util/ThreadCallback.h"

namespace ads {

using Quillon::Kestrel::Util::EventArgs;

// Targeting and extras of a request; the game sends an empty one.
struct AdRequest {};

// Why a load failed (OnAdFailedToLoad).
struct AdFailedToLoadEventArgs : EventArgs {
    std::string Message;
};

// What the ad unit pays out (OnUserEarnedReward). The game pays its own amount instead.
struct Reward : EventArgs {
    std::string Type;
    double Amount = 0.0;
};

// An event of the service. Subscribing and raising may happen on different threads; a handler
// removed while an event is being raised may still receive that one event.
class AdEvent {
  public:
    using Handler = std::function<void(const void* sender, std::shared_ptr<EventArgs> args)>;

    int Subscribe(Handler handler);
    void Unsubscribe(int id);
    void Raise(const void* sender, const std::shared_ptr<EventArgs>& args) const;
    size_t HandlerCount() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, std::shared_ptr<const Handler>>> handlers_;
    int nextId_ = 1;
};

class RewardedAd {
  public:
    struct Timing {
        double loadDelay_sec = 1.0;    // from LoadAd to loaded
        double videoLength_sec = 5.0;  // the placeholder video's running time
    };

    // The application's service: the one installed now, by the game's roots or by a test or tool
    // that stands in for them. Never made here: with none installed the program stops with a
    // message.
    static RewardedAd& Instance();

    // Makes a service and installs it as the application's for as long as it lives (`get()` is
    // the service). The game's roots hold one; a test or tool that needs the application's
    // service without the roots holds its own. One at a time: a second while one is installed
    // stops the program with a message.
    using Installation = engine::Installation<RewardedAd>;
    static constexpr const char* kInstalledName = "RewardedAd";

    RewardedAd();
    explicit RewardedAd(Timing timing);
    // Stops the worker; a video or load in progress ends without events.
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    // Asks for one video of the unit. Ignored while one is loading or loaded; queued behind a
    // video being shown.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const;
    // Presents the loaded video at once; does nothing when none is loaded.
    void Show();
    // The player closes the video before its end: closed is raised, rewarded is not.
    void Skip();

    // What the full-screen placeholder shows.
    bool IsShowing() const;
    // Whole seconds left of the video being shown, counted up (4.2 s left shows 5); 0 when none.
    int SecondsLeft() const;
    // The unit of the loaded or showing video ("" when none).
    std::string AdUnitId() const;

    // Raised on the service's thread.
    AdEvent OnAdLoaded;
    AdEvent OnAdFailedToLoad;
    AdEvent OnAdOpening;
    AdEvent OnUserEarnedReward;
    AdEvent OnAdClosed;

    // For tests and development runs: loads fail while set ("No fill"), and the delays.
    void SetFailToLoad(bool fail);
    void SetTiming(Timing timing);
    Timing GetTiming() const;
    // Blocks until the worker has nothing left to do (no load pending, no video showing).
    bool WaitIdle(std::chrono::milliseconds timeout) const;

    // Script operations on the application's service: "RewardedAd.Skip" (the player closes the
    // video) and "RewardedAd.SetFailToLoad 1|0".
    static void RegisterAutomation();

  private:
    using Clock = std::chrono::steady_clock;
    enum class Job { Load, Show };

    // Starts what runs the jobs: the worker thread on the desktop (RewardedAdWorker.cpp), a step
    // between frames in the browser (RewardedAdFrames.web.cpp).
    void EnsureWorker();
    void WorkerLoop();
    // The browser's step: advances the jobs as far as the clock allows, without waiting.
    void Poll();
    void RunLoad(std::unique_lock<std::mutex>& lock, const std::string& unitId);
    void RunShow(std::unique_lock<std::mutex>& lock);
    // The end of a load and of a show, the same on the worker thread and between frames: the state
    // changes under the lock, the events are raised without it.
    void FinishLoad(std::unique_lock<std::mutex>& lock, const std::string& unitId);
    void FinishShow(std::unique_lock<std::mutex>& lock);
    static Clock::duration Seconds(double s);

    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;
    mutable std::condition_variable idle_;
    std::deque<std::pair<Job, std::string>> jobs_;
    std::thread worker_;
    bool stop_ = false;
    bool busy_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool skip_ = false;
    bool failToLoad_ = false;
    std::string loadedUnit_;
    Clock::time_point videoEnd_{};
    Clock::time_point loadReady_{};  // the browser's step: when the load being run finishes
    Timing timing_;
    std::shared_ptr<void> frameHook_;  // the browser's step, subscribed between frames
};

}  // namespace ads
