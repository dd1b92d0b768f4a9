#pragma once
// The on-screen number format of scores and gold: 0 as "0", other values grouped by threes with
// commas (1,234,567; -1,234); play times as a clock.

#include <string>

std::string FormatCommaNumber(int iValue);

// Seconds of play as "m:ss" ("0:07", "12:34"), "h:mm:ss" from an hour; a negative or
// non-finite value reads "0:00".
std::string FormatPlayClock(float seconds);
