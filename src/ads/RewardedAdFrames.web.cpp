// The ad stand-in in the browser, where the game has no threads: its jobs are a timed state
// machine stepped between frames. Loading finishes after the load delay, a shown video raises
// opening at its first step and rewarded and closed once its time is up or it was skipped: the
// same events in the same order as the desktop's worker, raised on the game's thread.
#include <chrono>
#include <mutex>
#include <thread>

#include "ads/RewardedAd.h"
#include "engine/app/Application.h"
#include "engine/io/Log.h"

namespace ads {

void RewardedAd::EnsureWorker() {
    if (frameHook_) return;
    engine::Application* app = engine::Application::Current();
    if (!app) return;  // no frames to step on: WaitIdle steps the jobs
    const int id = app->betweenFrames.Subscribe([this] { Poll(); });
    frameHook_ = std::shared_ptr<void>(this, [app, id](void*) {
        if (engine::Application::Current() == app) app->betweenFrames.Unsubscribe(id);
    });
}

void RewardedAd::Poll() {
    std::unique_lock lock(mutex_);
    while (!stop_ && !jobs_.empty()) {
        const Job job = jobs_.front().first;
        const auto now = Clock::now();
        if (job == Job::Load) {
            if (!busy_) {
                busy_ = true;
                loadReady_ = now + Seconds(timing_.loadDelay_sec);
            }
            if (now < loadReady_) return;
            const std::string unitId = std::move(jobs_.front().second);
            jobs_.pop_front();
            busy_ = false;
            FinishLoad(lock, unitId);
            continue;
        }
        if (!busy_) {
            busy_ = true;
            lock.unlock();
            OnAdOpening.Raise(this, std::make_shared<EventArgs>());
            lock.lock();
            continue;
        }
        if (!skip_ && now < videoEnd_) return;
        jobs_.pop_front();
        busy_ = false;
        FinishShow(lock);
    }
}

bool RewardedAd::WaitIdle(std::chrono::milliseconds timeout) const {
    const auto until = Clock::now() + timeout;
    auto* self = const_cast<RewardedAd*>(this);
    for (;;) {
        self->Poll();
        {
            std::lock_guard lock(mutex_);
            if (jobs_.empty() && !busy_ && !loading_ && !showing_) return true;
        }
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace ads
