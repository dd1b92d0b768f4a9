#pragma once
// The player's rewarded-video allowance: up to 3 viewing credits; each viewing uses one, and a used
// credit comes back 10 minutes after its regeneration clock started. Periods that passed while the
// game was closed are credited at once, up to the maximum, and the part of a period already run
// carries over. Owned by the player record, which stores the count and the clock.

#include <cstdint>

#include "engine/core/DateTime.h"
#include "rewards/CloudValueWriter.h"

class RewardVideoAdsManager {
  public:
    // From the stored values (the packed date of the clock), then brought up to date.
    void Init(int32_t adsCount, int64_t dt);
    // Credits the periods that have passed; with `iCloud` a change is mirrored to the cloud store.
    void CheckVideoRegenTime(bool iCloud);
    // Whether a credit is left, after bringing the count up to date.
    bool IsVideoAdsTime();
    // Uses one credit (starting the clock when the count was full) and mirrors the new count.
    void ShowVideoAds();

    int32_t AccumulateAdsCount() const { return accumulateAdsCount_; }
    int32_t AdsCountMax() const { return adsCountMax_; }
    // Start of the running regeneration period; the zero date-time when none runs.
    engine::DateTime StartAdsRegenTime() const { return startAdsRegenTime_; }
    engine::TimeSpan RegenPeriod() const { return tenMin_; }
    // Set directly, without bringing anything up to date (a value changed in the cloud store).
    void SetAccumulateAdsCount(int32_t count) { accumulateAdsCount_ = count; }
    void SetStartAdsRegenTime(engine::DateTime start) { startAdsRegenTime_ = start; }
    // The start values (the data reset).
    void Clear();

    void SetCloudWriter(CloudValueWriter cloud) { cloud_ = std::move(cloud); }

  private:
    void CheckVideoRegenTime(bool iCloud, bool changed);

    static constexpr int32_t adsCountMax_ = 3;
    static constexpr engine::TimeSpan tenMin_{0, 10, 0};

    int32_t accumulateAdsCount_ = adsCountMax_;
    engine::DateTime startAdsRegenTime_;
    CloudValueWriter cloud_;
};
