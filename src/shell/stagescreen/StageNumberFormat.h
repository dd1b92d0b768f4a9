#pragma once
// The on-screen number format of scores and gold: 0 as "0", other values grouped by threes with
// commas (1,234,567; -1,234).

#include <string>

std::string FormatCommaNumber(int iValue);
