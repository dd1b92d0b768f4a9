/*
 * Decides when to ask for a rating: each refusal multiplies the games required by ten, and a given
 * rating ends the asking until Clear.
 */
#include "rewards/RatingManager.h"

#include <cmath>
#include <limits>

#include "data/KeyString.h"

void RatingManager::Rating() {
    rating_ = true;
    cloud_.SaveToICloud(KeyString::IC::PP::Rating, true);
}

void RatingManager::Refused() {
    // Stops at the maximum, since going past it would overflow.
    if (refuseCount_ < std::numeric_limits<int32_t>::max()) ++refuseCount_;
    cloud_.SaveToICloud(KeyString::IC::PP::RefuseCount, static_cast<int64_t>(refuseCount_));
}

bool RatingManager::CheckShowRatingWindow(int32_t gameCount) const {
    if (rating_) return false;
    // 10^(refusals + 1), saturating: from nine refusals on no count reaches it in practice.
    const double power = std::pow(10.0, static_cast<double>(refuseCount_) + 1.0);
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // No refusals give 10 games, two give 1000; nine give 10^10, which must be capped before the
    // cast because int32_t cannot hold it.
    const int32_t threshold =
        power >= kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(power);
    return gameCount >= threshold;
}

void RatingManager::Clear() {
    rating_ = false;
    refuseCount_ = 0;
}
