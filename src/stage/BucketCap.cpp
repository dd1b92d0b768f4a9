/*
 * Closes all gates first and then opens those below bucketCount_, so a level with fewer columns
 * keeps none open from before; null entries are skipped.
 */
#include "stage/BucketCap.h"

#include "data/LevelData.h"
#include "engine/ui/Image.h"

void BucketCap::Init(const LevelData& levelData) {
    CloseTorusGate();
    for (size_t i = 0; i < torusGateList_.size(); ++i) {
        if (static_cast<int>(i) < levelData.bucketCount_ && torusGateList_[i])
            torusGateList_[i]->sprite = torusGateOn_;
    }
}

void BucketCap::CloseTorusGate() {
    for (engine::Image* gate : torusGateList_) {
        if (gate) gate->sprite = torusGateOff_;
    }
}
