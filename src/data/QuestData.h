#pragma once
// One quest: a target on one kind of result, its gold, and the game-service achievement it may
// unlock.

#include <cstdint>
#include <string>

#include "data/QuestType.h"
#include "data/RewardType.h"

class QuestData {
  public:
    std::int32_t questId_ = 0;
    QuestType questType_ = QuestType::None;
    std::int32_t typeOrder_ = 0;
    std::int32_t value_ = 0;
    RewardType rewardType_ = RewardType::None;
    std::int32_t rewardCount_ = 0;
    bool isAchievement_ = false;
    std::string googleCode_;
    // Carried for the Apple game service; nothing reads it on our platforms.
    std::string appleCode_;
};
