#pragma once
// Dates and times as the game stores and shows them: a count of 100-nanosecond ticks since
// 0001-01-01 00:00:00 plus a kind (unspecified, UTC or local). Saved games, cloud values and settings
// keep dates in the 64-bit packed form (ToPacked / FromPacked). Local time follows the operating
// system's time zone (the TZ environment variable is honoured), and "now" is read through a clock that
// tests can replace, so every date rule of the game can be tested on a chosen wall clock.
//
// Arithmetic never fails: results are clamped to the representable range 0001-01-01 .. 9999-12-31.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A signed duration in ticks: what subtracting two dates gives.
class TimeSpan {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    // Fractions are rounded to the nearest tick.
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr int64_t Ticks() const { return ticks_; }
    // Components; each carries the sign of the whole span (-90 s is -1 minute and -30 seconds).
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan other) const { return TimeSpan(ticks_ + other.ticks_); }
    constexpr TimeSpan operator-(TimeSpan other) const { return TimeSpan(ticks_ - other.ticks_); }
    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

  private:
    int64_t ticks_ = 0;
};

class DateTime {
  public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // The zero date-time, 0001-01-01 00:00:00 unspecified; its packed form is 0 ("never").
    constexpr DateTime() = default;
    // Ticks outside 0 .. MaxTicks are clamped.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Calendar parts (month 1-12, day 1-31, hour 0-23 ...). Parts that name no real date or time give
    // the zero date-time and an error line; check with IsValid first when the parts come from outside.
    DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const;
    // True for the zero date-time (the packed date 0 reads back as this).
    bool IsZero() const { return ticks_ == 0; }

    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    // Calendar months and years; the day is cut back to the end of a shorter month (Jan 31 + 1 month = Feb
    // 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime SpecifyKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    // Conversions through the operating system's time zone. A UTC value is already universal and a
    // local value already local; an unspecified value is taken as local by ToUniversalTime and as
    // UTC by ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // The local zone's offset from UTC at this moment (zero for a UTC value).
    TimeSpan UtcOffset() const;

    // The packed date: bits 0-61 ticks, bit 62 UTC, bit 63 local. A local time is stored as the ticks
    // of its UTC time and read back as local time in the current zone.
    int64_t ToPacked() const;
    static DateTime FromPacked(int64_t packed);
    // The packed date 0 stands for "never".
    static bool IsNever(int64_t packed) { return packed == 0; }

    // The wall clock. UtcNow reads the clock source; Now is its local time, Today its local midnight.
    static DateTime UtcNow();
    static DateTime Now();
    static DateTime Today();
    // Replaces the source of UtcNow (tests set the wall clock); the source should return a UTC value.
    static void SetUtcNowSource(std::function<DateTime()> source);
    // Back to the system clock.
    static void ResetUtcNowSource();

    // Invariant-culture text. The default is "MM/dd/yyyy HH:mm:ss". A pattern is either one standard
    // letter ("d", "D", "f", "F", "g", "G", "M", "o", "R", "s", "t", "T", "u", "U", "Y") or custom letters:
    // y M d h H m s f F t K z g, ':' and '/', quoted literals '...' "...", '\' escapes, '%' before a
    // single letter; anything else is copied. ToString gives "" for a pattern that cannot be applied
    // (an unknown standard letter, an unterminated quote); TryFormat tells it with nullopt.
    std::string ToString() const;
    std::string ToString(std::string_view pattern) const;
    std::optional<std::string> TryFormat(std::string_view pattern) const;

    // Order and equality compare the ticks only, whatever the kinds (as the platform does).
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return AddTicks(-span.Ticks()); }

  private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
