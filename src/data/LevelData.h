#pragma once
// One level of one difficulty: how fast rings fall, how many colours are in play, what a row
// scores and when it is cleared, and the board a game starts with.

#include <cstdint>

class LevelData {
  public:
    std::int32_t level_ = 0;
    std::int32_t lines_ = 0;
    std::int32_t bucketCount_ = 0;
    std::int32_t bucketCapacity_ = 0;
    std::int32_t torusKinds_ = 0;
    std::int32_t specialTorusPct_ = 0;
    float xSpeed_ = 0.0f;
    float xScore_ = 0.0f;
    std::int32_t scorePerTorus_ = 0;
    float goldTorusGenDelay_ = 0.0f;
};
