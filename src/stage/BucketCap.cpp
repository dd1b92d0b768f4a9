#include "stage/BucketCap.h"

#include "data/LevelData.h"
#include "engine/core/GameObject.h"

void BucketCap::Init(const LevelData& levelData) {
    CloseTorusGate();
    for (size_t i = 0; i < torusGateList_.size(); ++i) {
        if (static_cast<int>(i) < levelData.bucketCount_) ShowGate(i, torusGateOn_);
    }
}

void BucketCap::CloseTorusGate() {
    for (size_t i = 0; i < torusGateList_.size(); ++i) ShowGate(i, torusGateOff_);
}

void BucketCap::ShowGate(size_t index, const std::string& image) {
    if (gateImages_.size() < torusGateList_.size()) gateImages_.resize(torusGateList_.size());
    gateImages_[index] = image;
}

const std::string& BucketCap::GateImage(int index) const {
    static const std::string none;
    if (index < 0 || static_cast<size_t>(index) >= gateImages_.size()) return none;
    return gateImages_[static_cast<size_t>(index)];
}
