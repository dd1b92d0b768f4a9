#pragma once
// The row of gates above the bucket columns on the stage screen: one per possible column, open
// for the columns the current level uses.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
class LevelData;

class BucketCap : public engine::Component {
public:
    std::string torusGateOn_;
    std::string torusGateOff_;
    std::vector<engine::GameObject*> torusGateList_;  // in bucket index order

    void Init(const LevelData& levelData);
    void CloseTorusGate();

    // The image gate `index` shows now (empty for a gate that does not exist).
    const std::string& GateImage(int index) const;

private:
    void ShowGate(size_t index, const std::string& image);

    std::vector<std::string> gateImages_;
};
