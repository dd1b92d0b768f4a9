/*
 * Pairs each reward type with the exact name that QuestTable looks for in the `RewardType` column.
 */
#pragma once
// What a cleared quest pays.

#include <cstdint>

enum class RewardType : std::int32_t { None = 0, Gold = 1 };

constexpr const char* ToString(RewardType value) {
    switch (value) {
        case RewardType::None:
            return "None";
        case RewardType::Gold:
            return "Gold";
    }
    return "Unknown";
}
