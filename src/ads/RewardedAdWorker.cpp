// The desktop's ad stand-in runs its jobs on a worker thread of its own, as the phone SDK does.
#include <chrono>
#include <mutex>
#include <thread>

#include "ads/RewardedAd.h"

#include "engine/io/Log.h"

namespace ads {

bool RewardedAd::WaitIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Gives the condition's value at the end of the wait, so false means that work was still
    // queued or running when the timeout passed.
    return idle_.wait_for(lock, timeout,
                          [this] { return jobs_.empty() && !busy_ && !loading_ && !showing_; });
}

void RewardedAd::EnsureWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
}

void RewardedAd::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        busy_ = false;
        idle_.notify_all();
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        // Taken out before pop_front, which destroys the queue's element; unitId has to outlive it
        // for RunLoad.
        auto [job, unitId] = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        if (job == Job::Load) {
            RunLoad(lock, unitId);
        } else {
            RunShow(lock);
        }
        if (stop_) return;
    }
}

void RewardedAd::RunLoad(std::unique_lock<std::mutex>& lock, const std::string& unitId) {
    const auto ready = Clock::now() + Seconds(timing_.loadDelay_sec);
    // True only when stopping, and then the load is left unfinished; a wake-up for a newly queued
    // job just resumes the wait.
    if (wake_.wait_until(lock, ready, [this] { return stop_; })) return;
    FinishLoad(lock, unitId);
}

void RewardedAd::RunShow(std::unique_lock<std::mutex>& lock) {
    // Handlers run without the mutex, which is not recursive, so they may call methods that lock
    // it.
    lock.unlock();
    OnAdOpening.Raise(this, std::make_shared<EventArgs>());
    lock.lock();
    // A skip also goes on to FinishShow; only a stop bypasses it.
    wake_.wait_until(lock, videoEnd_, [this] { return stop_ || skip_; });
    if (stop_) return;
    FinishShow(lock);
}

}  // namespace ads
