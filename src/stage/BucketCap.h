#pragma once
// The row of gates above the bucket columns on the stage screen: one per possible column, open
// for the columns the current level uses.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}
class LevelData;

class BucketCap : public engine::Component {
  public:
    engine::Sprite torusGateOn_;
    engine::Sprite torusGateOff_;
    std::vector<engine::Image*> torusGateList_;  // in bucket index order

    void Init(const LevelData& levelData);
    void CloseTorusGate();
};
