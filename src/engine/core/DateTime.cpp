/*
 * Does calendar arithmetic on a count of 100-nanosecond ticks since 0001-01-01, with a kind that
 * says whether the count is UTC, local or unspecified. SplitDate and DaysToDate convert between
 * day counts and calendar fields, and the date accessors, AddMonths and the formatter build on
 * them. Zone conversions ask the C library for the offset at one instant, under a shared mutex.
 * The Add methods clamp to the calendar's range instead of wrapping. Formatting expands a
 * one-letter standard pattern first, then walks the custom pattern and gives nothing when it
 * cannot be applied.
 */
#include "engine/core/DateTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <mutex>

#include <fmt/format.h>

#include "engine/io/Log.h"

namespace engine {
namespace {

constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;
// Leap days are included: 400 * 365 + 97, and below 100 * 365 + 24 and 4 * 365 + 1.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;

// Days before each month, indexed by month - 1. The 13th entry is the length of the year: it gives
// December its length and ends the month search in SplitDate.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

// Indexed by the DayOfWeek value, so Sunday has to stay first.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 7> kDayAbbrev = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
constexpr std::array<const char*, 12> kMonthAbbrev = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int64_t Clamp(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks);
}

// Adds without overflow, then clamps into the calendar's range.
int64_t AddClamped(int64_t ticks, int64_t delta) {
    int64_t sum = 0;
    // Only the direction of the step is known once the sum has overflowed, so its sign picks the
    // end of the calendar.
    if (__builtin_add_overflow(ticks, delta, &sum)) return delta < 0 ? 0 : DateTime::MaxTicks;
    return Clamp(sum);
}

// Rounds to the nearest tick, halves away from zero. Converting a NaN or an out-of-range double to
// an integer is undefined in C++, so NaN becomes 0 and values beyond 9.2e18, just inside the
// int64_t limit, become the largest or smallest integer. AddClamped then brings those back into
// the calendar.
int64_t DoubleToTicks(double value, int64_t scale) {
    const double ticks = std::round(value * static_cast<double>(scale));
    if (std::isnan(ticks)) return 0;
    if (ticks >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (ticks <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(ticks);
}

// Days from 0001-01-01 to the given date, which must already be valid because the month indexes
// the table unchecked. Full years before it count 365 days each plus their leap days: for
// 1970-01-01, 1969 * 365 + 492 - 19 + 4 = 719162.
int64_t DaysToDate(int year, int month, int day) {
    const auto& table = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

struct DateParts {
    int year;
    int month;
    int day;
    int dayOfYear;  // 1-based
};

// The inverse of DaysToDate: peels off 400-, 100-, 4- and 1-year blocks, leaving n as the 0-based
// day of the year. Needs ticks within the calendar, so not negative.
DateParts SplitDate(int64_t ticks) {
    int n = static_cast<int>(ticks / kTicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    // The last day of a 400-year cycle divides out to a fifth century, because the fourth is one
    // day longer. Day 146096 gives 4, is held at 3, and so ends as day 366 of year 400 instead of
    // day 1 of year 401.
    if (y100 == 4) y100 = 3;
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    // The same correction for the last day of a leap year: 1460 / 365 is 4, but the day still
    // belongs to the block's fourth year.
    if (y1 == 4) y1 = 3;
    n -= y1 * 365;
    DateParts parts{};
    parts.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    parts.dayOfYear = n + 1;
    const auto& table = DateTime::IsLeapYear(parts.year) ? kDaysToMonth366 : kDaysToMonth365;
    // Finds the first month whose end lies past n. In a common year n = 59 passes 31 and 59,
    // giving month 3 and day 59 - 59 + 1 = 1, so 1 March.
    int m = 1;
    while (n >= table[m]) ++m;
    parts.month = m;
    parts.day = n - table[m - 1] + 1;
    return parts;
}

// A function-local static, so the mutex exists at first use even during static initialisation. It
// keeps the tzset calls here and the conversions that follow them from overlapping between
// threads.
std::mutex& ZoneMutex() {
    static std::mutex mutex;
    return mutex;
}

// Offset of the local zone from UTC, in seconds, at a UTC instant (whole seconds since 1970).
int64_t LocalOffsetAtUtc(int64_t unixSeconds) {
    std::lock_guard lock(ZoneMutex());
    tzset();  // localtime_r does not re-read TZ by itself
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // Reading the local fields as if they were UTC makes the difference the offset: at 12:00 UTC
    // in a zone two hours ahead, 14:00 - 12:00 = 7200 s. If the conversion failed above, the
    // offset counts as 0.
    return static_cast<int64_t>(timegm(&local)) - unixSeconds;
}

// Offset of the local zone from UTC, in seconds, for a local wall-clock time.
int64_t LocalOffsetAtLocal(int64_t localTicks) {
    const DateParts date = SplitDate(localTicks);
    const int64_t secondsOfDay = localTicks % kTicksPerDay / kTicksPerSecond;
    std::tm wall{};
    wall.tm_year = date.year - 1900;
    wall.tm_mon = date.month - 1;
    wall.tm_mday = date.day;
    wall.tm_hour = static_cast<int>(secondsOfDay / 3600);
    wall.tm_min = static_cast<int>(secondsOfDay / 60 % 60);
    wall.tm_sec = static_cast<int>(secondsOfDay % 60);
    // A negative value lets mktime work out whether daylight saving applies to this wall time.
    wall.tm_isdst = -1;
    // timegm normalises its argument and may overwrite tm_isdst, so it gets a copy and mktime
    // still sees -1.
    std::tm asUtc = wall;
    const int64_t wallSeconds = static_cast<int64_t>(timegm(&asUtc));
    std::lock_guard lock(ZoneMutex());
    tzset();
    const std::time_t utc = mktime(&wall);
    return wallSeconds - static_cast<int64_t>(utc);
}

// Rounds toward minus infinity, where C++ division rounds toward zero. Instants before 1970 need
// it: half a second before the epoch is -5000000 ticks, which must fall in second -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int64_t OffsetTicksAtUtc(int64_t utcTicks) {
    return LocalOffsetAtUtc(FloorDiv(utcTicks - DateTime::UnixEpochTicks, kTicksPerSecond)) * kTicksPerSecond;
}

// Holds the replacement clock; an empty function means the system clock is used. Now and Today go
// through UtcNow, so they follow it too.
std::function<DateTime()>& NowSource() {
    static std::function<DateTime()> source;
    return source;
}

DateTime SystemUtcNow() {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // One tick is 100 ns, hence the division.
    return DateTime(DateTime::UnixEpochTicks + since / 100, DateTimeKind::Utc);
}

// ---- text ----

int CountRepeat(std::string_view pattern, size_t pos) {
    size_t end = pos + 1;
    while (end < pattern.size() && pattern[end] == pattern[pos]) ++end;
    return static_cast<int>(end - pos);
}

// The width is a minimum: 7 at width 2 gives 07, but 2024 at width 3 stays 2024. Callers that want
// fewer digits must reduce the value first, as the two-digit year does.
void AppendPadded(std::string& out, int64_t value, int width) {
    out += fmt::format("{:0{}}", value, width);
}

// One letter gives bare hours, two give padded hours, and three add the minutes: -90 minutes
// becomes -1, -01 or -01:30. The sign is written before the value is made positive, so -30 minutes
// still reads -00:30.
void AppendOffset(std::string& out, TimeSpan offset, int letters) {
    int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
    out.push_back(minutes < 0 ? '-' : '+');
    if (minutes < 0) minutes = -minutes;
    const int64_t hours = minutes / 60;
    if (letters == 1) {
        out += fmt::format("{}", hours);
    } else if (letters == 2) {
        out += fmt::format("{:02}", hours);
    } else {
        out += fmt::format("{:02}:{:02}", hours, minutes % 60);
    }
}

// Maps a one-letter format to the custom pattern it stands for, with English names and fixed
// separators whatever the system locale. Text in quotes is copied as it is, so letters such as the
// T and GMT are not read as date fields.
std::optional<std::string_view> StandardPattern(char letter) {
    switch (letter) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'U':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return std::nullopt;
    }
}

// Walks the pattern one run of equal letters at a time; each case sets n to the characters it
// used, and the loop moves on by that many. A pattern that cannot be applied returns nullopt,
// dropping the text built so far.
std::optional<std::string> FormatCustom(const DateTime& dt, std::string_view pattern) {
    std::string out;
    const DateParts date = SplitDate(dt.Ticks());
    const int64_t fraction = dt.Ticks() % kTicksPerSecond;  // 7 digits
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        int n = 1;
        switch (c) {
            case 'y':
                n = CountRepeat(pattern, i);
                if (n <= 2) {
                    // For 2005, yy writes 05 and y writes 5.
                    AppendPadded(out, date.year % 100, n);
                } else {
                    AppendPadded(out, date.year, n);
                }
                break;
            case 'M':
                n = CountRepeat(pattern, i);
                if (n <= 2) {
                    AppendPadded(out, date.month, n);
                } else {
                    out += (n == 3 ? kMonthAbbrev : kMonthNames)[date.month - 1];
                }
                break;
            case 'd':
                n = CountRepeat(pattern, i);
                if (n <= 2) {
                    AppendPadded(out, date.day, n);
                } else {
                    out += (n == 3 ? kDayAbbrev : kDayNames)[static_cast<int>(dt.DayOfWeek())];
                }
                break;
            case 'h': {
                n = CountRepeat(pattern, i);
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                const int hour12 = dt.Hour() % 12 == 0 ? 12 : dt.Hour() % 12;
                // Longer runs are consumed whole but still written with a width of two.
                AppendPadded(out, hour12, std::min(n, 2));
                break;
            }
            case 'H':
                n = CountRepeat(pattern, i);
                AppendPadded(out, dt.Hour(), std::min(n, 2));
                break;
            case 'm':
                n = CountRepeat(pattern, i);
                AppendPadded(out, dt.Minute(), std::min(n, 2));
                break;
            case 's':
                n = CountRepeat(pattern, i);
                AppendPadded(out, dt.Second(), std::min(n, 2));
                break;
            case 'f':
            case 'F': {
                n = CountRepeat(pattern, i);
                // A tick fraction has seven digits, so a longer run has nothing to show.
                if (n > 7) return std::nullopt;
                // Cuts rather than rounds: 0.129 s at two letters gives 12. Padding to seven first
                // keeps leading zeros, so 0.05 s gives 05 and not 50.
                std::string digits = fmt::format("{:07}", fraction).substr(0, static_cast<size_t>(n));
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // With nothing to show, the decimal point before it goes too.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                n = CountRepeat(pattern, i);
                out += dt.Hour() < 12 ? (n == 1 ? "A" : "AM") : (n == 1 ? "P" : "PM");
                break;
            case 'g':
                n = CountRepeat(pattern, i);
                out += "A.D.";
                break;
            case 'K':
                // An unspecified time writes nothing here, since its zone is not known.
                if (dt.Kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (dt.Kind() == DateTimeKind::Local) {
                    AppendOffset(out, dt.UtcOffset(), 3);
                }
                break;
            case 'z':
                n = CountRepeat(pattern, i);
                AppendOffset(out, dt.UtcOffset(), std::min(n, 3));
                break;
            case ':':
            case '/':
                out += c;
                break;
            case '\'':
            case '"': {
                // Ends at the next quote of the same sort, so the other sort can stand inside. An
                // unclosed quote rejects the pattern.
                const size_t close = pattern.find(c, i + 1);
                if (close == std::string_view::npos) return std::nullopt;
                out.append(pattern.substr(i + 1, close - i - 1));
                n = static_cast<int>(close - i + 1);
                break;
            }
            case '\\':
                if (i + 1 >= pattern.size()) return std::nullopt;
                out += pattern[i + 1];
                n = 2;
                break;
            case '%':
                // "%d" is the custom letter d alone; a lone or doubled '%' cannot be applied.
                if (i + 1 >= pattern.size() || pattern[i + 1] == '%') return std::nullopt;
                // Only the percent sign is consumed; the next turn of the loop reads the letter
                // after it.
                break;
            default:
                out += c;
                break;
        }
        i += static_cast<size_t>(n);
    }
    return out;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromMilliseconds(double ms) {
    return TimeSpan(DoubleToTicks(ms, TicksPerMillisecond));
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(DoubleToTicks(seconds, TicksPerSecond));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(DoubleToTicks(minutes, TicksPerMinute));
}
TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(DoubleToTicks(hours, TicksPerHour));
}
TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(DoubleToTicks(days, TicksPerDay));
}

// ---- DateTime ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(Clamp(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : DateTime(year, month, day, 0, 0, 0, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // Fields are checked before DaysToDate uses the month as an index. Bad input is logged, not
    // thrown, and the object becomes unspecified without computing any ticks.
    if (!IsValid(year, month, day, hour, minute, second, millisecond)) {
        Log::Error(fmt::format("DateTime: {}-{}-{} {}:{}:{}.{} is not a valid date and time", year, month,
                               day, hour, minute, second, millisecond));
        kind_ = DateTimeKind::Unspecified;
        return;
    }
    ticks_ = DaysToDate(year, month, day) * kTicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * kTicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The difference of two neighbouring running totals; a month outside 1..12 gives 0, which leaves
// no valid day.
int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    const auto& table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

// Accepts years 1 to 9999. Second 60 is refused, so a leap second cannot be represented.
bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

int DateTime::Year() const {
    return SplitDate(ticks_).year;
}
int DateTime::Month() const {
    return SplitDate(ticks_).month;
}
int DateTime::Day() const {
    return SplitDate(ticks_).day;
}
int DateTime::DayOfYear() const {
    return SplitDate(ticks_).dayOfYear;
}
// Tick 0 is a midnight, so whole hours since then, modulo 24, give the hour of the day. Minute,
// Second and Millisecond work the same way without splitting the date.
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / kTicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
}

// Day 0 gives 1, Monday, counting from Sunday as 0. For 1970-01-01, (719162 + 1) % 7 = 4, a
// Thursday.
engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_);
}
TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks_ % kTicksPerDay);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    return DateTime(AddClamped(ticks_, ticks), kind_);
}
DateTime DateTime::AddMilliseconds(double ms) const {
    return AddTicks(DoubleToTicks(ms, TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(DoubleToTicks(seconds, kTicksPerSecond));
}
DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(DoubleToTicks(minutes, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double hours) const {
    return AddTicks(DoubleToTicks(hours, TimeSpan::TicksPerHour));
}
DateTime DateTime::AddDays(double days) const {
    return AddTicks(DoubleToTicks(days, kTicksPerDay));
}

// Counts in whole months, then shortens the day to fit the target month and keeps the time of day:
// 31 January plus one month is 28 or 29 February.
DateTime DateTime::AddMonths(int months) const {
    const DateParts date = SplitDate(ticks_);
    int64_t total = static_cast<int64_t>(date.year) * 12 + (date.month - 1) + months;
    // The limits are January of year 1 (12 / 12 = 1, remainder 0) and December of year 9999. The
    // sum is 64-bit, so a large month count cannot overflow before this.
    total = std::clamp<int64_t>(total, 12, 9999 * 12 + 11);
    const int year = static_cast<int>(total / 12);
    const int month = static_cast<int>(total % 12) + 1;
    const int day = std::min(date.day, DaysInMonth(year, month));
    return DateTime(DaysToDate(year, month, day) * kTicksPerDay + ticks_ % kTicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // Beyond 10000 years either way AddMonths reaches its limit anyway; clamping first keeps the
    // product with 12 inside an int.
    const int64_t clamped = std::clamp<int64_t>(years, -10000, 10000);
    return AddMonths(static_cast<int>(clamped * 12));
}

TimeSpan DateTime::UtcOffset() const {
    switch (kind_) {
        case DateTimeKind::Utc:
            return TimeSpan();
        case DateTimeKind::Local:
        case DateTimeKind::Unspecified:
            // An unspecified time is read as local wall time here.
            return TimeSpan(LocalOffsetAtLocal(ticks_) * kTicksPerSecond);
    }
    return TimeSpan();
}

// Unspecified counts as local here but as UTC in ToLocalTime. In a zone two hours ahead, an
// unspecified 12:00 becomes 10:00 UTC from this method and 14:00 local from the other.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(AddClamped(ticks_, -LocalOffsetAtLocal(ticks_) * kTicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(AddClamped(ticks_, OffsetTicksAtUtc(ticks_)), DateTimeKind::Local);
}

namespace {
// The packed form keeps the kind in the top two bits and the ticks in the lower 62, which have
// room beyond the calendar's last tick. That spare room lets FromPacked recognise a wrapped
// negative value.
constexpr uint64_t kPackedUtc = uint64_t{1} << 62;
constexpr uint64_t kPackedLocal = uint64_t{1} << 63;
constexpr uint64_t kPackedTicksMask = kPackedUtc - 1;
}  // namespace

// Unspecified and UTC times store their own ticks, but a local time stores its UTC instant, so
// reading it in another zone gives that zone's wall time for the same moment.
int64_t DateTime::ToPacked() const {
    switch (kind_) {
        case DateTimeKind::Unspecified:
            return ticks_;
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | kPackedUtc);
        case DateTimeKind::Local: {
            // A local time near the ends of the calendar can fall outside it in UTC; the 62-bit field
            // wraps such a value the same way on the way back.
            int64_t utc = ticks_ - LocalOffsetAtLocal(ticks_) * kTicksPerSecond;
            // Midnight on 0001-01-01 in a zone one hour ahead is -36000000000 ticks in UTC; adding
            // 2^62 makes it fit the field, and FromPacked subtracts it again.
            if (utc < 0) utc += static_cast<int64_t>(kPackedUtc);
            return static_cast<int64_t>((static_cast<uint64_t>(utc) & kPackedTicksMask) | kPackedLocal);
        }
    }
    return ticks_;
}

DateTime DateTime::FromPacked(int64_t packed) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    int64_t ticks = static_cast<int64_t>(bits & kPackedTicksMask);
    if (bits & kPackedLocal) {
        // Both kind bits set also reads as local: the platform marks an ambiguous local hour that way.
        if (ticks > MaxTicks) ticks -= static_cast<int64_t>(kPackedUtc);
        return DateTime(AddClamped(ticks, OffsetTicksAtUtc(ticks)), DateTimeKind::Local);
    }
    // With neither bit set the kind is unspecified. The constructor clamps a tick count past the
    // calendar's end.
    return DateTime(ticks, (bits & kPackedUtc) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
}

DateTime DateTime::UtcNow() {
    const auto& source = NowSource();
    // A replacement clock's result is marked UTC whatever kind it came with, so ToLocalTime in Now
    // still converts it.
    if (source) return source().SpecifyKind(DateTimeKind::Utc);
    return SystemUtcNow();
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}
DateTime DateTime::Today() {
    return Now().Date();
}

void DateTime::SetUtcNowSource(std::function<DateTime()> source) {
    NowSource() = std::move(source);
}
void DateTime::ResetUtcNowSource() {
    NowSource() = nullptr;
}

std::string DateTime::ToString() const {
    return ToString("G");
}

std::string DateTime::ToString(std::string_view pattern) const {
    // A pattern that cannot be applied gives an empty string; TryFormat lets the caller tell that
    // case apart.
    return TryFormat(pattern).value_or(std::string());
}

std::optional<std::string> DateTime::TryFormat(std::string_view pattern) const {
    if (pattern.empty()) pattern = "G";
    // A single character is looked up as a standard format, so d gives the whole date; %d has two
    // characters and reaches the custom path, giving the day number alone.
    if (pattern.size() == 1) {
        const auto standard = StandardPattern(pattern[0]);
        if (!standard) return std::nullopt;
        // The mail-header form shows a local time in UTC; the universal full form converts any time.
        if ((pattern[0] == 'r' || pattern[0] == 'R') && kind_ == DateTimeKind::Local) {
            return FormatCustom(ToUniversalTime(), *standard);
        }
        if (pattern[0] == 'U') return FormatCustom(ToUniversalTime(), *standard);
        return FormatCustom(*this, *standard);
    }
    return FormatCustom(*this, pattern);
}

}  // namespace engine
