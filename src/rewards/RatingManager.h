#pragma once
// Decides when to ask the player to rate the game in the store: first after 10 games, and each
// refusal raises the threshold tenfold (100, 1,000 ...); once the player has agreed, never again.
// Owned by the player record, which stores rating_ and refuseCount_.

#include <cstdint>

#include "rewards/CloudValueWriter.h"

class RatingManager {
  public:
    // The player agreed (the rating window's yes button).
    void Rating();
    // The player declined (the rating window's no button).
    void Refused();
    // Whether to show the rating window now, after `gameCount` games played.
    bool CheckShowRatingWindow(int32_t gameCount) const;

    bool IsRating() const { return rating_; }
    int32_t RefuseCount() const { return refuseCount_; }
    // The stored values, as read back by the player record.
    void SetRating(bool rating) { rating_ = rating; }
    void SetRefuseCount(int32_t refuseCount) { refuseCount_ = refuseCount; }
    // The start values (the data reset).
    void Clear();

    void SetCloudWriter(CloudValueWriter cloud) { cloud_ = std::move(cloud); }

  private:
    bool rating_ = false;
    int32_t refuseCount_ = 0;
    CloudValueWriter cloud_;
};
