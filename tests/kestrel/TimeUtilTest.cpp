/*
 * Checks the conversion between calendar times and whole seconds since 1970, in both directions.
 * It covers rounding before the epoch, the kind a result carries, values beyond the calendar and
 * the replaceable clock. Two tests change state shared by the whole process, the time zone and the
 * clock source, and put it back before they end.
 */
#include "kestrel/util/TimeUtil.h"

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include <gtest/gtest.h>

using engine::DateTime;
using engine::DateTimeKind;
using Quillon::Kestrel::Util::TimeUtil;

namespace {

// Fractions are cut off toward zero, which differs from rounding down only before 1970: half a
// second before the epoch gives 0 and not -1, and 1.5 seconds before gives -1 and not -2.
TEST(TimeUtilTest, StampsTruncateTowardZero) {
    EXPECT_EQ(TimeUtil::DateTimeToUnixTimeStamp(DateTime(1970, 1, 1, 0, 0, 1, 900, DateTimeKind::Utc)), 1);
    EXPECT_EQ(TimeUtil::DateTimeToUnixTimeStamp(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc)),
              0);
    EXPECT_EQ(TimeUtil::DateTimeToUnixTimeStamp(DateTime(1969, 12, 31, 23, 59, 58, 500, DateTimeKind::Utc)),
              -1);
    EXPECT_EQ(TimeUtil::DateTimeToUnixTimeStamp(DateTime(2024, 3, 7, 14, 5, 9, DateTimeKind::Utc)),
              1709820309);
}

TEST(TimeUtilTest, StampZeroIsTheEpochInUtc) {
    const DateTime zero = TimeUtil::UnixTimeStampToDateTime(0);
    EXPECT_EQ(zero, DateTime(1970, 1, 1));
    EXPECT_EQ(zero.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(TimeUtil::UNIX_TIME_ZERO.Kind(), DateTimeKind::Utc);
    const DateTime later = TimeUtil::UnixTimeStampToDateTime(1709820309);
    EXPECT_EQ(later.ToString("yyyy-MM-dd HH:mm:ss"), "2024-03-07 14:05:09");
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
}

// A Local time is not shifted to UTC. The zone set here is nine hours ahead, so a conversion would
// give 10 - 32400 = -32390 instead of 10.
TEST(TimeUtilTest, LocalTimesAreTakenAsTheyStand) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = old ? old : "";
    setenv("TZ", "KST-9", 1);
    tzset();
    EXPECT_EQ(TimeUtil::DateTimeToUnixTimeStamp(DateTime(1970, 1, 1, 0, 0, 10, DateTimeKind::Local)), 10);
    // An unset variable is not the same as an empty one, so it is removed again instead of being
    // set to an empty text.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

// The extreme 64-bit stamps lie far outside what a DateTime can hold; they end at its limits and
// do not wrap or fail.
TEST(TimeUtilTest, StampsOutsideTheCalendarAreClamped) {
    EXPECT_EQ(TimeUtil::UnixTimeStampToDateTime(std::numeric_limits<int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(TimeUtil::UnixTimeStampToDateTime(std::numeric_limits<int64_t>::min()), DateTime::MinValue());
}

TEST(TimeUtilTest, NowReadsTheEngineClock) {
    // The 999 milliseconds show that the current stamp is cut down as well and not rounded up to
    // the next second.
    DateTime::SetUtcNowSource([] { return DateTime(2024, 3, 7, 14, 5, 9, 999, DateTimeKind::Utc); });
    EXPECT_EQ(TimeUtil::UnixTimeStampNow(), 1709820309);
    // Must come before the last check, which compares the real clock with the system's and allows
    // five seconds of difference.
    DateTime::ResetUtcNowSource();
    EXPECT_NEAR(static_cast<double>(TimeUtil::UnixTimeStampNow()), static_cast<double>(std::time(nullptr)),
                5.0);
}

}  // namespace
