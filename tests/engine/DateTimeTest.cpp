/*
 * Pins down a date type built on a count of 100-nanosecond ticks since 1 January of year 1,
 * together with a kind that says whether the time is UTC, local or unspecified. The tests go from
 * calendar parts to ticks and back, then through arithmetic, zone conversion, the packed 64-bit
 * form and text patterns. Equality ignores the kind, so tests that care about it check it
 * separately. The TZ variable and the clock source belong to the whole process, so tests that
 * change either one use a fixture that restores both.
 */
#include "engine/core/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/Log.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::TimeSpan;

namespace {

// Runs a test in a chosen time zone and on a chosen wall clock, restoring both afterwards.
class ZonedTest : public ::testing::Test {
  protected:
    // The value is copied because a later setenv may invalidate the pointer from getenv. The flag
    // keeps an unset TZ apart from an empty one, so TearDown can bring back either.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        hadTz_ = std::getenv("TZ") != nullptr;
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", savedTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library picks up the restored TZ here; without this call the test's zone could
        // live on in later tests.
        tzset();
        DateTime::ResetUtcNowSource();
    }
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // Seoul has no daylight saving; Berlin switches on the last Sundays of March and October.
    static constexpr const char* kSeoul = "KST-9";
    // In this POSIX notation the offset is what must be added to reach UTC, so CET-1 lies one hour
    // ahead of it and KST-9 nine. M3.5.0 reads as month 3, last week, Sunday, at the default
    // 02:00, and /3 puts the October switch at 03:00.
    static constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

  private:
    std::string savedTz_;
    bool hadTz_ = false;
};

struct Parts {
    int year, month, day, hour, minute, second, millisecond;
};

class DateTimePartsTest : public ::testing::TestWithParam<Parts> {};

TEST_P(DateTimePartsTest, PartsReadBackAsBuilt) {
    const Parts p = GetParam();
    const DateTime dt(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond, DateTimeKind::Utc);
    EXPECT_EQ(dt.Year(), p.year);
    EXPECT_EQ(dt.Month(), p.month);
    EXPECT_EQ(dt.Day(), p.day);
    EXPECT_EQ(dt.Hour(), p.hour);
    EXPECT_EQ(dt.Minute(), p.minute);
    EXPECT_EQ(dt.Second(), p.second);
    EXPECT_EQ(dt.Millisecond(), p.millisecond);
    EXPECT_EQ(dt.Kind(), DateTimeKind::Utc);
    // Rebuilding from the ticks gives the same calendar parts.
    const DateTime again(dt.Ticks());
    EXPECT_EQ(again.Year(), p.year);
    EXPECT_EQ(again.Day(), p.day);
}

// Takes in the first and the last day of the range, the millisecond before the Unix epoch and the
// epoch itself, the leap day of 2000, and 1 March 2100, which follows 28 February because 2100 is
// no leap year.
INSTANTIATE_TEST_SUITE_P(Calendar, DateTimePartsTest,
                         ::testing::Values(Parts{1, 1, 1, 0, 0, 0, 0}, Parts{1969, 12, 31, 23, 59, 59, 999},
                                           Parts{1970, 1, 1, 0, 0, 0, 0}, Parts{2000, 2, 29, 12, 30, 15, 250},
                                           Parts{2023, 12, 31, 23, 59, 59, 999},
                                           Parts{2024, 3, 7, 14, 5, 9, 42}, Parts{2100, 3, 1, 1, 2, 3, 4},
                                           Parts{9999, 12, 31, 23, 59, 59, 999}));

TEST(DateTimeTest, TicksMatchThePlatformEpochs) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    // 730,119 days lie between 1 January of year 1 and this date. Times 86,400 seconds and
    // 10,000,000 ticks a second, that gives the number here.
    EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630'822'816'000'000'000);
    // A millisecond is 10,000 ticks, so 9,999 more than .999 is the last tick before the year
    // 10000.
    EXPECT_EQ(DateTime::MaxValue().Ticks(), DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999);
    // A default-built date has zero ticks, which reads as 1 January of year 1. That date therefore
    // cannot be told from "no date".
    EXPECT_TRUE(DateTime().IsZero());
    EXPECT_EQ(DateTime().Year(), 1);
}

TEST(DateTimeTest, DayOfWeekAndDayOfYear) {
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(2000, 2, 29).DayOfWeek(), DayOfWeek::Tuesday);
    EXPECT_EQ(DateTime(2024, 3, 7).DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(2024, 3, 10).DayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(DateTime(2023, 12, 31).DayOfYear(), 365);
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    // 1900 divides by 100 but not by 400, so it has no leap day, while 2000 divides by both.
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_FALSE(DateTime::IsValid(2023, 2, 29));
    EXPECT_FALSE(DateTime::IsValid(2023, 13, 1));
    // Hours run from 0 to 23; 24 is not accepted as the end of the day.
    EXPECT_FALSE(DateTime::IsValid(2023, 1, 1, 24));
}

TEST(DateTimeTest, InvalidPartsGiveTheZeroDateAndAnErrorLine) {
    engine::LogCapture log;
    // The capture is in place before the bad date is built, so it sees the error line. Nothing is
    // thrown: 30 February becomes the zero date, and even the requested Local kind is dropped. The
    // message shows the parts without padding, as 2023-2-30.
    const DateTime dt(2023, 2, 30, 0, 0, 0, DateTimeKind::Local);
    EXPECT_TRUE(dt.IsZero());
    EXPECT_EQ(dt.Kind(), DateTimeKind::Unspecified);
    EXPECT_TRUE(log.Contains("2023-2-30"));
}

TEST(DateTimeTest, ArithmeticKeepsTheKindAndClampsAtTheEnds) {
    const DateTime dt(2024, 1, 31, 23, 59, 30, DateTimeKind::Local);
    EXPECT_EQ(dt.AddSeconds(45).ToString("yyyy-MM-dd HH:mm:ss"), "2024-02-01 00:00:15");
    EXPECT_EQ(dt.AddSeconds(45).Kind(), DateTimeKind::Local);
    EXPECT_EQ(dt.AddDays(-31).ToString("yyyy-MM-dd"), "2023-12-31");
    // A day that the target month lacks becomes its last day: 31 January plus a month is 29
    // February in 2024. On the next line, 31 January 2025 gives the 28th.
    EXPECT_EQ(dt.AddMonths(1).ToString("yyyy-MM-dd"), "2024-02-29");
    EXPECT_EQ(dt.AddYears(1).AddMonths(1).ToString("yyyy-MM-dd"), "2025-02-28");
    EXPECT_EQ(dt.AddMinutes(10) - dt, TimeSpan::FromMinutes(10));
    EXPECT_EQ(dt.AddTicks(1).Ticks() - dt.Ticks(), 1);
    EXPECT_EQ(DateTime().AddSeconds(-1), DateTime());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    // Stepping by years past the end stops at December 9999 and keeps day 1, whereas AddDays above
    // stops at MaxValue. Code that tests for MaxValue would miss this result.
    EXPECT_EQ(DateTime(2024, 1, 1).AddYears(20000), DateTime(9999, 12, 1));
}

TEST(DateTimeTest, SubtractionGivesASpan) {
    const DateTime a(2024, 3, 7, 10, 0, 0);
    const DateTime b(2024, 3, 8, 12, 30, 15, 500);
    // The span is 26 h 30 min 15.5 s. The Total functions give all of it in one unit, while Days,
    // Hours and the rest split it, so 26 hours show as 1 day and 2 hours.
    const TimeSpan span = b - a;
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 26.0 * 3600 + 30 * 60 + 15.5);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), span.TotalSeconds() / 60);
    EXPECT_NEAR(span.TotalDays(), 1.1043, 1e-4);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 30);
    EXPECT_EQ(span.Seconds(), 15);
    EXPECT_EQ(span.Milliseconds(), 500);
    // The components of a negative span carry its sign.
    const TimeSpan back = TimeSpan::FromSeconds(-90);
    // The parts are cut toward zero: -90 s is -1 minute and -30 seconds, not -2 minutes and +30.
    EXPECT_EQ(back.Minutes(), -1);
    EXPECT_EQ(back.Seconds(), -30);
    EXPECT_EQ(a + span, b);
    EXPECT_EQ(b - span, a);
}

TEST(DateTimeTest, ComparisonLooksAtTicksOnly) {
    const DateTime utc(2024, 3, 7, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local(2024, 3, 7, 0, 0, 0, DateTimeKind::Local);
    // Equal therefore does not mean the same moment: outside UTC's own offset, these two are hours
    // apart. Convert both to one kind before comparing moments.
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, utc.AddTicks(1));
    EXPECT_GT(utc, utc.AddDays(-1));
}

TEST(DateTimeTest, DateIsMidnightOfTheSameDay) {
    const DateTime dt(2024, 3, 7, 14, 5, 9, 42, DateTimeKind::Local);
    // The right side is Unspecified and still equal, because ticks alone are compared; the kind
    // gets its own check on the next line.
    EXPECT_EQ(dt.Date(), DateTime(2024, 3, 7));
    EXPECT_EQ(dt.Date().Kind(), DateTimeKind::Local);
    EXPECT_EQ(dt.TimeOfDay(), TimeSpan(14, 5, 9) + TimeSpan::FromMilliseconds(42));
}

TEST_F(ZonedTest, ConvertsThroughTheZoneOfTheTzVariable) {
    Zone(kSeoul);
    const DateTime utc(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToString("yyyy-MM-dd HH:mm"), "2024-01-01 09:00");
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(local.UtcOffset(), TimeSpan(9, 0, 0));
    // An unspecified time is taken as local on the way to UTC and as UTC on the way to local.
    const DateTime plain(2024, 1, 1, 9, 0, 0);
    EXPECT_EQ(plain.ToUniversalTime(), utc);
    // 09:00 read as UTC is 18:00 in Seoul. The same value went the other way as local time on the
    // line before, so an unspecified time does not survive a round trip.
    EXPECT_EQ(plain.ToLocalTime().Hour(), 18);

    Zone(kBerlin);
    // The offset follows the date being converted, not today's: two hours in July, one in
    // December.
    EXPECT_EQ(DateTime(2024, 7, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 14);
    EXPECT_EQ(DateTime(2024, 12, 1, 12, 0, 0, DateTimeKind::Utc).ToLocalTime().Hour(), 13);
    EXPECT_EQ(DateTime(2024, 7, 1, 14, 0, 0, DateTimeKind::Local).ToUniversalTime().Hour(), 12);
}

TEST_F(ZonedTest, PackedDateCarriesKindInTheTopBits) {
    Zone(kSeoul);
    const DateTime plain(2024, 3, 7, 14, 5, 9);
    // The largest tick count is about 3.2e18, below 2^62, which leaves bits 62 and 63 free for the
    // kind. An unspecified date sets neither, so its packed form is just its ticks.
    EXPECT_EQ(plain.ToPacked(), plain.Ticks());
    const DateTime utc(2024, 3, 7, 14, 5, 9, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToPacked(), utc.Ticks() | (int64_t{1} << 62));
    const DateTime local(2024, 3, 7, 14, 5, 9, DateTimeKind::Local);
    // A local time is stored as the ticks of its UTC time.
    const uint64_t expected =
        static_cast<uint64_t>(DateTime(2024, 3, 7, 5, 5, 9).Ticks()) | (uint64_t{1} << 63);
    // 14:05:09 in Seoul is 05:05:09 UTC. Bit 63 is the sign bit, so a packed local time is
    // negative as int64_t, and the comparison is made on unsigned values.
    EXPECT_EQ(static_cast<uint64_t>(local.ToPacked()), expected);

    // The local date comes back the same because the zone does not change in between; the next
    // test changes it.
    for (const DateTime& dt : {plain, utc, local}) {
        const DateTime back = DateTime::FromPacked(dt.ToPacked());
        EXPECT_EQ(back, dt);
        EXPECT_EQ(back.Kind(), dt.Kind());
    }
}

TEST_F(ZonedTest, PackedLocalTimeReadsBackInTheCurrentZone) {
    Zone(kSeoul);
    // 09:00 in Seoul is stored as 00:00 UTC, and Berlin, still on winter time on 7 March, reads
    // that as 01:00. The moment is kept, and the clock reading is not.
    const int64_t packed = DateTime(2024, 3, 7, 9, 0, 0, DateTimeKind::Local).ToPacked();
    Zone(kBerlin);
    const DateTime back = DateTime::FromPacked(packed);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.ToString("yyyy-MM-dd HH:mm"), "2024-03-07 01:00");
}

TEST_F(ZonedTest, OffsetLettersAndUniversalPatternsFollowTheZone) {
    Zone(kSeoul);
    const DateTime local(2024, 3, 7, 14, 5, 9, DateTimeKind::Local);
    EXPECT_EQ(local.ToString("zzz"), "+09:00");
    EXPECT_EQ(local.ToString("zz"), "+09");
    EXPECT_EQ(local.ToString("%z"), "+9");  // one letter alone would be a standard pattern
    EXPECT_EQ(local.ToString("%K"), "+09:00");
    // R and U move a local time to UTC before writing it, 14:05:09 less nine hours here. The UTC
    // date further down prints its hour unchanged.
    EXPECT_EQ(local.ToString("R"), "Thu, 07 Mar 2024 05:05:09 GMT");
    EXPECT_EQ(local.ToString("U"), "Thursday, 07 March 2024 05:05:09");
    const DateTime utc(2024, 3, 7, 14, 5, 9, DateTimeKind::Utc);
    EXPECT_EQ(utc.ToString("zzz"), "+00:00");
    EXPECT_EQ(utc.ToString("R"), "Thu, 07 Mar 2024 14:05:09 GMT");
    // An unspecified date has no offset to show, so K writes nothing.
    EXPECT_EQ(DateTime(2024, 3, 7).ToString("%K"), "");
}

TEST(DateTimeTest, PackedZeroIsNever) {
    // Zero ticks with no kind bits pack to 0, so a stored number that was never set reads as
    // "never".
    EXPECT_TRUE(DateTime::IsNever(0));
    EXPECT_EQ(DateTime().ToPacked(), 0);
    const DateTime never = DateTime::FromPacked(0);
    EXPECT_TRUE(never.IsZero());
    EXPECT_EQ(never.Kind(), DateTimeKind::Unspecified);
    EXPECT_FALSE(DateTime::IsNever(DateTime(2024, 1, 1).ToPacked()));
}

TEST_F(ZonedTest, NowComesFromTheInjectedClock) {
    Zone(kSeoul);
    // 23:30 UTC is already 08:30 of the next day in Seoul. The late hour makes Today differ
    // between the two, which shows that it follows local time.
    DateTime::SetUtcNowSource([] { return DateTime(2024, 3, 7, 23, 30, 0, DateTimeKind::Utc); });
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 3, 7, 23, 30, 0));
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now().ToString("yyyy-MM-dd HH:mm"), "2024-03-08 08:30");
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2024, 3, 8));

    DateTime::ResetUtcNowSource();
    const auto systemSeconds = static_cast<int64_t>(std::time(nullptr));
    // Turns ticks into Unix seconds by taking off the epoch and dividing. Five seconds of slack
    // cover the two clocks being read one after the other.
    const int64_t nowSeconds =
        (DateTime::UtcNow().Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    EXPECT_NEAR(static_cast<double>(nowSeconds), static_cast<double>(systemSeconds), 5.0);
}

struct PatternCase {
    const char* pattern;
    const char* expected;
};

class DateTimePatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(DateTimePatternTest, FormatsLikeThePlatform) {
    // The kind is unspecified, so no expected text depends on the machine's zone. The 42
    // milliseconds show both zero padding and the dropping of zeros.
    const DateTime dt(2024, 3, 7, 14, 5, 9, 42, DateTimeKind::Unspecified);
    EXPECT_EQ(dt.ToString(GetParam().pattern), GetParam().expected);
}

// A pattern of one letter is a standard one, such as G, s, o or D, so a single custom letter needs
// a percent sign: %d gives 7. Quotes and a backslash copy text as it stands. FFFF drops trailing
// zeros, turning 0420 into 042, while yyyyy pads the year to 02024. An open quote or an unknown
// letter gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Patterns, DateTimePatternTest,
    ::testing::Values(
        PatternCase{"MM-dd HH:mm:ss.fff", "03-07 14:05:09.042"}, PatternCase{"yyyy-MM-dd", "2024-03-07"},
        PatternCase{"yyyy.MM.dd HH:mm", "2024.03.07 14:05"},
        PatternCase{"yy/MM/dd hh:mm:ss", "24/03/07 02:05:09"}, PatternCase{"h:m:s tt", "2:5:9 PM"},
        PatternCase{"d MMM yyyy", "7 Mar 2024"}, PatternCase{"dddd, MMMM dd", "Thursday, March 07"},
        PatternCase{"ddd", "Thu"}, PatternCase{"HH:mm:ss.FFFF", "14:05:09.042"},
        PatternCase{"'Day' d \\d", "Day 7 d"}, PatternCase{"%d", "7"}, PatternCase{"yyyyy", "02024"},
        PatternCase{"G", "03/07/2024 14:05:09"}, PatternCase{"s", "2024-03-07T14:05:09"},
        PatternCase{"o", "2024-03-07T14:05:09.0420000"}, PatternCase{"D", "Thursday, 07 March 2024"},
        PatternCase{"'unterminated", ""}, PatternCase{"Q", ""}));

TEST(DateTimeTest, TextDefaultsAndFailures) {
    const DateTime dt(2024, 3, 7, 14, 5, 9, DateTimeKind::Utc);
    EXPECT_EQ(dt.ToString(), "03/07/2024 14:05:09");
    EXPECT_EQ(dt.ToString("o"), "2024-03-07T14:05:09.0000000Z");
    // With zero milliseconds, FFF drops its digits and the point before them too.
    EXPECT_EQ(dt.ToString("HH:mm:ss.FFF"), "14:05:09");
    EXPECT_EQ(dt.ToString("hh tt"), "02 PM");
    // Half past midnight is 12:30 on the twelve-hour clock, and a single t writes just the first
    // letter of AM.
    EXPECT_EQ(DateTime(2024, 3, 7, 0, 30, 0).ToString("h:mm t"), "12:30 A");
    // TryFormat returns no value for a bad pattern where ToString gives empty text, so it can tell
    // a failure from an empty result such as that of %K. The backslash below has no character
    // after it to copy.
    EXPECT_FALSE(dt.TryFormat("Q").has_value());
    EXPECT_FALSE(dt.TryFormat("yyyy\\").has_value());
    EXPECT_EQ(dt.TryFormat("yyyy").value_or(""), "2024");
}

}  // namespace
