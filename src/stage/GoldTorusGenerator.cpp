/*
 * Decides on each query whether gold is due; a yes restarts the wait.
 */
#include "stage/GoldTorusGenerator.h"

#include "stage/StageController.h"

void GoldTorusGenerator::Init(StageController* stgMng, float delay, int buckets) {
    stageManager_ = stgMng;
    generateDelay_ = delay;
    bucketCount_ = buckets;
}

bool GoldTorusGenerator::IsGoldGeneratable() {
    // Also keeps the division below from a zero delay.
    if (generateDelay_ <= 0.0f) return false;
    if (playSec_ >= generateDelay_) {
        playSec_ = 0.0f;
        return true;
    }
    const int r = StageController::StageRandomRange(0, 100);
    const int buckets = bucketCount_ > 0 ? bucketCount_ : 1;
    // Delay 20, 10 seconds played, 4 buckets: share is 25, 6.25 truncates to 6, so r below 6 gives
    // gold.
    const float share = (playSec_ / generateDelay_) * 50.0f;
    const int threshold = static_cast<int>(share / static_cast<float>(buckets));
    if (r < threshold) {
        playSec_ = 0.0f;
        return true;
    }
    return false;
}
