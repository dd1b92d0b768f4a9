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

#include "platform/ads/RewardedAd.h"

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
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, timeout, [&] { return entries_.size() >= count; });
    }

    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }

    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& e : entries_) names.push_back(e.name);
        return names;
    }

private:
    ads::AdEvent::Handler Recorder(std::string name) {
        return [this, name](const void* sender, std::shared_ptr<ads::EventArgs> args) {
            {
                std::lock_guard lock(mutex_);
                entries_.push_back({name, std::this_thread::get_id(), sender, std::move(args)});
            }
            arrived_.notify_all();
        };
    }

    std::vector<std::pair<ads::AdEvent*, int>> ids_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Entry> entries_;
};

}  // namespace rewards_test
