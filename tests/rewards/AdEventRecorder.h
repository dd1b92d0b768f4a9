#pragma once
// Records the advertising stand-in's events as they arrive on its thread, so tests can wait for
// them and see which thread raised them.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/RewardedAd.h"

namespace rewards_test {

class AdEventRecorder {
  public:
    struct Entry {
        std::string name;
        std::thread::id thread;
        const void* sender = nullptr;
        std::shared_ptr<ads::EventArgs> args;
    };

    explicit AdEventRecorder(ads::RewardedAd& ad) {
        ids_.push_back({&ad.OnAdLoaded, ad.OnAdLoaded.Subscribe(Recorder("loaded"))});
        ids_.push_back({&ad.OnAdFailedToLoad, ad.OnAdFailedToLoad.Subscribe(Recorder("failed"))});
        ids_.push_back({&ad.OnAdOpening, ad.OnAdOpening.Subscribe(Recorder("opening"))});
        ids_.push_back({&ad.OnUserEarnedReward, ad.OnUserEarnedReward.Subscribe(Recorder("rewarded"))});
        ids_.push_back({&ad.OnAdClosed, ad.OnAdClosed.Subscribe(Recorder("closed"))});
    }
    ~AdEventRecorder() {
        for (auto& [event, id] : ids_) event->Unsubscribe(id);
    }
    AdEventRecorder(const AdEventRecorder&) = delete;
    AdEventRecorder& operator=(const AdEventRecorder&) = delete;

    // Waits (real time) until `count` events have arrived; false on timeout.
    bool WaitFor(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(state_->mutex);
        return state_->arrived.wait_for(lock, timeout, [&] { return state_->entries.size() >= count; });
    }

    std::vector<Entry> Entries() const {
        std::lock_guard lock(state_->mutex);
        return state_->entries;
    }

    std::vector<std::string> Names() const {
        std::lock_guard lock(state_->mutex);
        std::vector<std::string> names;
        for (const auto& e : state_->entries) names.push_back(e.name);
        return names;
    }

  private:
    // Shared with the handlers, so one still running on the service's thread outlives the recorder.
    struct State {
        std::mutex mutex;
        std::condition_variable arrived;
        std::vector<Entry> entries;
    };

    ads::AdEvent::Handler Recorder(std::string name) {
        return [state = state_, name](const void* sender, std::shared_ptr<ads::EventArgs> args) {
            std::lock_guard lock(state->mutex);
            state->entries.push_back({name, std::this_thread::get_id(), sender, std::move(args)});
            state->arrived.notify_all();
        };
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::vector<std::pair<ads::AdEvent*, int>> ids_;
};

}  // namespace rewards_test
