#include "rewards/RewardVideoAdsManager.h"

#include "data/KeyString.h"

void RewardVideoAdsManager::Init(int32_t adsCount, int64_t dt) {
    accumulateAdsCount_ = adsCount;
    startAdsRegenTime_ = engine::DateTime::FromPacked(dt);
    CheckVideoRegenTime(false);
}

void RewardVideoAdsManager::CheckVideoRegenTime(bool iCloud) {
    CheckVideoRegenTime(iCloud, false);
}

void RewardVideoAdsManager::CheckVideoRegenTime(bool iCloud, bool changed) {
    if (accumulateAdsCount_ < 0) {
        accumulateAdsCount_ = 0;
        changed = true;
    }
    const engine::DateTime now = engine::DateTime::Now();
    if (accumulateAdsCount_ >= adsCountMax_) {
        startAdsRegenTime_ = engine::DateTime();
    } else if (startAdsRegenTime_.IsZero()) {
        startAdsRegenTime_ = now;
        changed = true;
    } else {
        // Whole periods only: the start moves on by ten minutes per credit, keeping the remainder.
        while (startAdsRegenTime_ + tenMin_ < now) {
            ++accumulateAdsCount_;
            startAdsRegenTime_ = startAdsRegenTime_ + tenMin_;
            if (accumulateAdsCount_ >= adsCountMax_) {
                startAdsRegenTime_ = engine::DateTime();
                break;
            }
            changed = true;
        }
    }
    if (changed && iCloud) {
        cloud_.SaveToICloud(KeyString::IC::PP::AdsCount, static_cast<int64_t>(accumulateAdsCount_));
        cloud_.SaveToICloud(KeyString::IC::PP::AdsRegenTime, startAdsRegenTime_.ToPacked());
    }
}

bool RewardVideoAdsManager::IsVideoAdsTime() {
    CheckVideoRegenTime(true);
    return accumulateAdsCount_ > 0;
}

void RewardVideoAdsManager::ShowVideoAds() {
    --accumulateAdsCount_;
    // The used credit is a change of its own: with the clock already running the check alone would
    // leave the cloud copy one credit high.
    CheckVideoRegenTime(true, true);
}

void RewardVideoAdsManager::Clear() {
    accumulateAdsCount_ = adsCountMax_;
    startAdsRegenTime_ = engine::DateTime();
}
