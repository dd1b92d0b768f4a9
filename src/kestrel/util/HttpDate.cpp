/*
 * Turns an HTTP date into seconds since 1970 UTC, accepting the three forms of the HTTP standard.
 * ParseHttpDate trims the text and tries one parser per form; each runs its own Reader over the
 * whole text and hands the fields to Combine, which checks their ranges and adds them up. The
 * parsers do not test single steps: Reader remembers the first failure, so they must ask AtEnd
 * before they use a field. The weekday has to be a known name but is not compared with the date.
 */
#include "kestrel/util/HttpDate.h"

#include <array>
#include <cctype>

namespace Quillon::Kestrel::Util {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};

// Reads the text from left to right; every step fails once one has failed.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Literal(std::string_view word) {
        // pos_ moves only over matched text and so stays within it, which keeps substr from
        // throwing. Near the end substr gives a shorter piece, which does not match.
        if (!ok_ || text_.substr(pos_, word.size()) != word) return ok_ = false;
        pos_ += word.size();
        return true;
    }
    // Exactly `digits` digits (or 1 to `digits` when `upTo`).
    int Number(int digits, bool upTo = false) {
        int value = 0;
        int read = 0;
        while (ok_ && read < digits && pos_ < text_.size() &&
               std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            value = value * 10 + (text_[pos_++] - '0');
            ++read;
        }
        // After a failure the returned value may be only part of a number. A number with too many
        // digits passes here, but its next digit fails the following Literal or AtEnd.
        if (read == 0 || (!upTo && read != digits)) ok_ = false;
        return value;
    }
    // The index of the word of the table found here.
    template <size_t N>
    int OneOf(const std::array<std::string_view, N>& words) {
        // The first match can be taken because no word in these tables is the beginning of another
        // in the same table.
        for (size_t i = 0; ok_ && i < N; ++i) {
            if (text_.substr(pos_, words[i].size()) == words[i]) {
                pos_ += words[i].size();
                return static_cast<int>(i);
            }
        }
        ok_ = false;
        return -1;
    }
    void Spaces() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    bool AtEnd() const { return ok_ && pos_ == text_.size(); }
    bool Ok() const { return ok_; }

  private:
    std::string_view text_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Days from 1970-01-01 to the date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, so a leap day comes last and one formula gives the days before
    // each month. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 is 0.
    y -= m <= 2;
    // Division rounds toward zero, so years below zero are shifted first to round down: January of
    // year 0 has y = -1, which gives era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// month counts from 0, as OneOf returns it, while DaysFromCivil wants it from 1. For 6 November
// 1994, 08:49:37, the day number is 9075, and 9075 * 86400 + 31777 gives 784111777.
std::optional<int64_t> Combine(int year, int month, int day, int hour, int minute, int second) {
    static constexpr std::array<int, 12> kLength = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 0 || month > 11 || day < 1) return std::nullopt;
    const int length = kLength[static_cast<size_t>(month)] + (month == 1 && IsLeap(year) ? 1 : 0);
    // A leap second (60) is taken as the first second of the next minute.
    if (day > length || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    return DaysFromCivil(year, month + 1, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// hh:mm:ss
void Clock(Reader& r, int& hour, int& minute, int& second) {
    hour = r.Number(2);
    r.Literal(":");
    minute = r.Number(2);
    r.Literal(":");
    second = r.Number(2);
}

std::optional<int64_t> Preferred(std::string_view text) {
    Reader r(text);
    r.OneOf(kDays);
    r.Literal(", ");
    const int day = r.Number(2);
    r.Literal(" ");
    const int month = r.OneOf(kMonths);
    r.Literal(" ");
    const int year = r.Number(4);
    r.Literal(" ");
    int hour = 0, minute = 0, second = 0;
    Clock(r, hour, minute, second);
    r.Literal(" GMT");
    if (!r.AtEnd()) return std::nullopt;
    return Combine(year, month, day, hour, minute, second);
}

std::optional<int64_t> Rfc850(std::string_view text) {
    Reader r(text);
    r.OneOf(kLongDays);
    r.Literal(", ");
    const int day = r.Number(2);
    r.Literal("-");
    const int month = r.OneOf(kMonths);
    r.Literal("-");
    const int yy = r.Number(2);
    r.Literal(" ");
    int hour = 0, minute = 0, second = 0;
    Clock(r, hour, minute, second);
    r.Literal(" GMT");
    if (!r.AtEnd()) return std::nullopt;
    // A two-digit year is placed between 1970 and 2069: 94 becomes 1994, 70 becomes 1970 and 69
    // becomes 2069.
    return Combine(yy < 70 ? 2000 + yy : 1900 + yy, month, day, hour, minute, second);
}

// This form names no zone and puts the year last; its time is taken as UTC like the others.
std::optional<int64_t> Asctime(std::string_view text) {
    Reader r(text);
    r.OneOf(kDays);
    r.Literal(" ");
    const int month = r.OneOf(kMonths);
    r.Literal(" ");
    r.Spaces();  // the day is padded with a space: "Nov  6"
    const int day = r.Number(2, true);
    r.Literal(" ");
    int hour = 0, minute = 0, second = 0;
    Clock(r, hour, minute, second);
    r.Literal(" ");
    const int year = r.Number(4);
    if (!r.AtEnd()) return std::nullopt;
    return Combine(year, month, day, hour, minute, second);
}

}  // namespace

std::optional<int64_t> ParseHttpDate(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // At most one form can fit, since the texts differ right after the weekday ("Sun, ", "Sunday,
    // ", "Sun "), so the order of the attempts does not change the result.
    if (auto t = Preferred(text)) return t;
    if (auto t = Rfc850(text)) return t;
    return Asctime(text);
}

}  // namespace Quillon::Kestrel::Util
