#pragma once
// Grants gold once per calendar day of the device's local clock. The amount runs through a cycle of
// four claims: base, base + 20 %, base + 40 %, base + 60 %, then base again; the base is the remote
// value DailyReward. Owned by the player record, which stores rewardDate_ and loginDays_; the
// caller adds the claimed gold to the player.

#include <cstdint>

#include "engine/core/DateTime.h"
#include "rewards/CloudValueWriter.h"

class FirebaseConfig;

class DailyLoginRewardManager {
  public:
    // Whether a reward can be claimed now: the clock is past the last claim and on another day.
    bool CanGetReward() const;
    // The amount of the next claim, without claiming it.
    int32_t CalcReward() const;
    // Claims the reward: its amount, or 0 when nothing can be claimed now.
    int32_t GetReward();

    engine::DateTime RewardDate() const { return rewardDate_; }
    int32_t LoginDays() const { return loginDays_; }
    // The stored values, as read back by the player record.
    void SetRewardDate(engine::DateTime rewardDate) { rewardDate_ = rewardDate; }
    void SetLoginDays(int32_t loginDays) { loginDays_ = loginDays; }
    // The start values (the data reset).
    void Clear();

    // Where the base amount comes from; without one the built-in default is used.
    void SetFirebaseConfig(const FirebaseConfig* config) { config_ = config; }
    void SetCloudWriter(CloudValueWriter cloud) { cloud_ = std::move(cloud); }

  private:
    int32_t Base() const;

    engine::DateTime rewardDate_;  // the zero date-time: never claimed
    int32_t loginDays_ = 0;
    const FirebaseConfig* config_ = nullptr;
    CloudValueWriter cloud_;
};
