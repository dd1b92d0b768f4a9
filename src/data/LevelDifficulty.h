#pragma once
// The three difficulties a game is played in; `None` marks "not chosen" and never has level rows.

#include <cstdint>

enum class LevelDifficulty : std::int32_t { None = 0, Easy = 1, Normal = 2, Hard = 3 };

// The enumeration name, as log lines and analytics events spell it.
constexpr const char* ToString(LevelDifficulty value) {
    switch (value) {
        case LevelDifficulty::None:
            return "None";
        case LevelDifficulty::Easy:
            return "Easy";
        case LevelDifficulty::Normal:
            return "Normal";
        case LevelDifficulty::Hard:
            return "Hard";
    }
    return "Unknown";
}
