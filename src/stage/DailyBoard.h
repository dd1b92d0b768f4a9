#pragma once
// The daily board: one board a day, the same everywhere, its rings drawn from a seed made of the
// UTC date alone (YYYY-MM-DD), on Normal without items.

#include <cstdint>
#include <string>
#include <vector>

#include "data/LevelDifficulty.h"

namespace DailyBoard {

inline constexpr LevelDifficulty kDifficulty = LevelDifficulty::Normal;

// The seed of a date's board (FNV-1a of "torello daily " and the date).
uint64_t Seed(const std::string& date);
// The first `count` ring kinds of a date's board as its columns draw them: each draw in
// [0, kinds) from the board's stream, as the stage draws a waiting ring.
std::vector<int> FirstRings(const std::string& date, int count, int kinds);
// "YYYY-MM-DD" of a time in seconds since 1970, UTC.
std::string DateOf(int64_t unixSeconds);
// Whole days from `earlier` to `later` (dates as DateOf gives them); a malformed one counts as far.
int DaysBetween(const std::string& earlier, const std::string& later);

}  // namespace DailyBoard
