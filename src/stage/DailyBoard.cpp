/*
 * Turns a date into a repeatable sequence of rings and converts between dates and day counts. The
 * date text alone fixes the seed, so equal dates give equal rings for the same number of kinds.
 * Date arithmetic goes through days since 1970, without the local time zone.
 */
#include "stage/DailyBoard.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "stage/StageReplay.h"

namespace DailyBoard {

uint64_t Seed(const std::string& date) {
    const std::string text = "torello daily " + date;
    return Fnv1a64(text.data(), text.size());
}

std::vector<int> FirstRings(const std::string& date, int count, int kinds) {
    engine::RandomStream rings;
    // A stream of its own, so draws elsewhere cannot shift the result, and a larger count only
    // extends the same list.
    rings.Seed(Seed(date));
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(rings.Range(0, kinds));
    return out;
}

namespace {

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Years start in March here, which puts the leap day last; 1 January gives day 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool Parse(const std::string& date, int64_t& days) {
    int y = 0;
    unsigned m = 0, d = 0;
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    days = DaysFromCivil(y, m, d);
    return true;
}

}  // namespace

std::string DateOf(int64_t unixSeconds) {
    // Rounds down for negative times too: -1 second gives day -1, 1969-12-31.
    int64_t z = (unixSeconds >= 0 ? unixSeconds : unixSeconds - 86399) / 86400 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    char buf[40];
    // January and February belong to the March-based year before, hence the added one.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(y + (m <= 2)), m, d);
    return buf;
}

int DaysBetween(const std::string& earlier, const std::string& later) {
    int64_t a = 0, b = 0;
    // An unreadable date yields 1048576 days, a very long gap, instead of an error.
    if (!Parse(earlier, a) || !Parse(later, b)) return 1 << 20;
    return static_cast<int>(b - a);
}

}  // namespace DailyBoard
