#include "rewards/DailyLoginRewardManager.h"

#include <algorithm>
#include <limits>

#include "data/KeyString.h"
#include "rewards/FirebaseConfig.h"

bool DailyLoginRewardManager::CanGetReward() const {
    const engine::DateTime now = engine::DateTime::Now();
    // A clock set back before the last claim waits until it has passed that claim again.
    if (!(now > rewardDate_)) return false;
    return now.Year() != rewardDate_.Year() || now.Month() != rewardDate_.Month() ||
           now.Day() != rewardDate_.Day();
}

int32_t DailyLoginRewardManager::CalcReward() const {
    const int64_t base = Base();
    const int64_t k = loginDays_ % 4;
    // Wide arithmetic, so a large remote base cannot wrap the amount round to a negative one.
    const int64_t amount = base + base * k * 20 / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t DailyLoginRewardManager::GetReward() {
    if (!CanGetReward()) return 0;
    const int32_t amount = CalcReward();
    loginDays_ = static_cast<int32_t>(static_cast<int64_t>(loginDays_) + 1);
    rewardDate_ = engine::DateTime::Now();
    cloud_.SaveToICloud(KeyString::IC::PP::RewardDate, rewardDate_.ToPacked());
    cloud_.SaveToICloud(KeyString::IC::PP::LoginDays, static_cast<int64_t>(loginDays_));
    return amount;
}

void DailyLoginRewardManager::Clear() {
    rewardDate_ = engine::DateTime();
    loginDays_ = 0;
}

int32_t DailyLoginRewardManager::Base() const {
    if (config_) return config_->DailyReward;
    static const FirebaseConfig defaults;
    return defaults.DailyReward;
}
