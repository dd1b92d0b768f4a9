#pragma once
// The on-screen number format of scores and gold: 0 as "0", other values grouped by threes with
// commas (1,234,567; -1,234); play times as a clock.

#include <string>

#include "engine/core/DateTime.h"

std::string FormatCommaNumber(int iValue);

// Seconds of play as "m:ss" ("0:07", "12:34"), "h:mm:ss" from an hour; a negative or
// non-finite value reads "0:00".
std::string FormatPlayClock(float seconds);

// A calendar date as the player's language writes it, with the year's four digits ("01/05/2027",
// "2027. 01. 05.", "05.01.2027"): the pattern is the text table's "ui.date" (DateTime::ToString
// letters); without one, "yyyy-MM-dd".
std::string FormatPlayerDate(const engine::DateTime& date);
