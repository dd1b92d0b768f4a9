#pragma once
// Every level row of one difficulty, in table order.

#include <deque>

#include "data/LevelData.h"
#include "data/LevelDifficulty.h"

class LevelGroup {
  public:
    // The row with exactly this level number, or null; no clamping here.
    const LevelData* GetLevelData(int level) const;

    LevelDifficulty lvDifficulty_ = LevelDifficulty::Easy;
    // A deque, so that rows handed out stay where they are when more rows arrive.
    std::deque<LevelData> levelList_;
};
