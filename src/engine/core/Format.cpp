/*
 * Turns integers, doubles, floats, strings and dates into text from a specifier such as "F2" or a
 * pattern such as "#,##0.0", and expands templates with numbered arguments. Where a number needs
 * laying out, it becomes a Digits value, a digit string with a scale, is rounded in that decimal
 * form, and goes to a text builder for the fixed, general, scientific, percent or custom layout.
 * ParseStandard decides between the standard letters and a custom pattern. A number specifier that
 * cannot be applied travels up as nullopt, which CompositeFormat turns into a failure result.
 * Nothing is kept between calls, so their order does not matter.
 */
#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include <fmt/format.h>

namespace engine {
namespace {

// Precision up to 99 is accepted: "F99" formats, while "F100" makes ParseStandard report an
// invalid specifier.
constexpr int kMaxPrecision = 99;
constexpr int kDoubleShortestWidth = 15;  // the general form switches to scientific beyond these digits
constexpr int kFloatShortestWidth = 7;
constexpr int kDoubleCustomDigits = 15;  // significant digits a custom pattern starts from
constexpr int kFloatCustomDigits = 7;
constexpr std::string_view kPerMille = "\u2030";

// A decimal number as a digit string: value = 0.d1d2d3... * 10^scale. No leading or trailing zeros;
// no digits means zero (the sign is kept: the platform prints "-0" for a negative floating zero).
struct Digits {
    bool negative = false;
    std::string digits;
    int scale = 0;

    // Relies on Normalize or RoundDigits having stripped the zeros; a raw "0" in digits would not
    // count as zero.
    bool IsZero() const { return digits.empty(); }
};

// Restores the Digits invariant. Each leading zero removed lowers the scale by one: 0.001 is read
// as "0001" with scale 1 and becomes "1" with scale -2, that is 0.1 * 10^-2. Trailing zeros add no
// value in this form, so dropping them leaves the scale alone.
void Normalize(Digits& d) {
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.scale = 0;
}

// Reads what {fmt} prints for a finite non-negative number: "123.456", "0.001", "1.5e-05", "1e+16".
Digits ParseDecimal(std::string_view text, bool negative) {
    Digits d;
    d.negative = negative;
    const size_t e = text.find_first_of("eE");
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view exp = text.substr(e + 1);
        bool minus = false;
        if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
            minus = exp[0] == '-';
            exp.remove_prefix(1);
        }
        // from_chars does not accept a leading '+', which is why the sign was taken off by hand
        // above.
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
        if (minus) exponent = -exponent;
    }
    int intDigits = 0;
    bool point = false;
    // Without an exponent e is npos, and substr then yields the whole text.
    for (char c : text.substr(0, e)) {
        if (c == '.') {
            point = true;
        } else {
            d.digits.push_back(c);
            if (!point) ++intDigits;
        }
    }
    // The scale is the count of digits before the point, shifted by the exponent: "1.5e-05" has
    // one integer digit and exponent -5, giving "15" with scale -4.
    d.scale = intDigits + exponent;
    Normalize(d);
    return d;
}

Digits FromInteger(int64_t value) {
    Digits d;
    d.negative = value < 0;
    // The negation is done in unsigned arithmetic because negating the smallest int64_t would
    // overflow; here it correctly gives 9223372036854775808.
    const uint64_t magnitude = d.negative ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    d.digits = fmt::format("{}", magnitude);
    d.scale = static_cast<int>(d.digits.size());
    Normalize(d);
    return d;
}

// Keeps `pos` leading digits, rounding half away from zero on the digit that follows.
void RoundDigits(Digits& d, int pos) {
    // `pos` counts from the first stored digit, not from the decimal point, so callers that round
    // to decimals pass scale + decimals. It may be negative (the value is too small to leave
    // anything) or past the end (nothing to round).
    const int len = static_cast<int>(d.digits.size());
    int i = std::clamp(pos, 0, len);
    // Rounding up skips back over nines, which become dropped zeros: "1296" cut to 3 gives "13".
    // If all kept digits are nines, or none are kept, the result is a single "1" one place higher:
    // "9995" cut to 3 becomes "1" with the scale raised by one.
    if (pos >= 0 && i == pos && i < len && d.digits[static_cast<size_t>(i)] >= '5') {
        while (i > 0 && d.digits[static_cast<size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++d.digits[static_cast<size_t>(i - 1)];
        } else {
            ++d.scale;
            d.digits[0] = '1';
            i = 1;
        }
    } else {
        if (pos < 0) i = 0;
        while (i > 0 && d.digits[static_cast<size_t>(i - 1)] == '0') --i;
    }
    d.digits.resize(static_cast<size_t>(i));
    // Only the scale is reset; the sign stays, so -0.001 with two decimals prints as "-0.00".
    if (d.digits.empty()) d.scale = 0;
}

// The exact decimal expansion of a double (every double has at most 1074 binary fraction digits).
Digits ExactDigits(double magnitude, bool negative) {
    // 1100 decimals are more than the 1074 a double can need, so this print never rounds.
    return ParseDecimal(fmt::format("{:.1100f}", magnitude), negative);
}

// {fmt} rounds exact ties to even; the platform rounds them away from zero. A tie can only be one
// when the digit after the cut prints as 5, so only then is the exact expansion consulted.
Digits FixedRounded(double magnitude, bool negative, int decimals) {
    // One extra decimal is printed as a probe. For 0.125 and two decimals it ends in 5, and the
    // exact digits round up to 0.13, where {fmt} alone would give 0.12. The probe 2.675 also ends
    // in 5, but the exact value starts 2.67499, so that one correctly becomes 2.67.
    const std::string probe = fmt::format("{:.{}f}", magnitude, decimals + 1);
    if (probe.back() == '5') {
        Digits d = ExactDigits(magnitude, negative);
        RoundDigits(d, d.scale + decimals);
        return d;
    }
    return ParseDecimal(fmt::format("{:.{}f}", magnitude, decimals), negative);
}

// Like FixedRounded, but counts digits from the first non-zero one. `significant` must be at least
// 1, since the last line prints with `significant - 1` decimals; the callers here pass 1 or more.
Digits SignificantRounded(double magnitude, bool negative, int significant) {
    if (magnitude == 0) return Digits{negative, {}, 0};
    // Scientific form has one digit before the point, so `significant` decimals print one digit
    // more than is kept. That extra digit stands right before the 'e'.
    const std::string probe = fmt::format("{:.{}e}", magnitude, significant);
    if (probe[probe.find('e') - 1] == '5') {
        Digits d = ExactDigits(magnitude, negative);
        // No scale is added here: the normalized digits already begin at the first significant
        // one.
        RoundDigits(d, significant);
        return d;
    }
    return ParseDecimal(fmt::format("{:.{}e}", magnitude, significant - 1), negative);
}

void AppendGrouped(std::string& out, std::string_view intDigits) {
    for (size_t i = 0; i < intDigits.size(); ++i) {
        // A comma goes before a digit when the digits still to come, itself included, are a
        // multiple of three: "1234567" gets one with 6 left and one with 3 left.
        if (i > 0 && (intDigits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(intDigits[i]);
    }
}

// Lays digits out without rounding; anything past `decimals` is simply cut, so callers round
// first. Places that have no stored digit print as '0', which restores the zeros Normalize
// removed: "12" with scale 4 prints "1200".
std::string FixedText(const Digits& d, int decimals, bool group) {
    std::string out;
    if (d.negative) out.push_back('-');
    std::string intDigits;
    if (d.scale <= 0) {
        intDigits = "0";
    } else {
        for (int i = 0; i < d.scale; ++i) {
            intDigits.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)]
                                                                      : '0');
        }
    }
    if (group) {
        AppendGrouped(out, intDigits);
    } else {
        out += intDigits;
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int j = 0; j < decimals; ++j) {
            // A negative index stands for the zeros between the point and the first digit: 0.001
            // is "1" with scale -2, so the first two decimals are '0' and the third is '1'.
            const int idx = d.scale + j;
            out.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size())
                              ? d.digits[static_cast<size_t>(idx)]
                              : '0');
        }
    }
    return out;
}

void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool plusSign) {
    out.push_back(letter);
    if (exponent < 0) {
        out.push_back('-');
    } else if (plusSign) {
        out.push_back('+');
    }
    // `minDigits` is what separates the two layouts: the general form pads to two digits (E+05),
    // the scientific form to three (E+005).
    out += fmt::format("{:0{}}", exponent < 0 ? -exponent : exponent, minDigits);
}

std::string GeneralText(const Digits& d, int maxDigits, char expLetter) {
    std::string out;
    if (d.negative) out.push_back('-');
    int digPos = d.scale;
    bool scientific = false;
    // Small values stay in plain form down to 0.0001 (scale -3); 0.00001 has scale -4 and prints
    // as "1E-05". In scientific form digPos is set to 1 so that exactly one digit precedes the
    // point.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    size_t idx = 0;
    if (digPos > 0) {
        do {
            out.push_back(idx < d.digits.size() ? d.digits[idx++] : '0');
        } while (--digPos > 0);
    } else {
        out.push_back('0');
    }
    // A negative digPos is the number of zeros owed after the point: 0.001 has scale -2 and writes
    // "0", ".", "00" and then "1". When no digits remain and no zeros are owed, the point is left
    // out as well.
    if (idx < d.digits.size() || digPos < 0) {
        out.push_back('.');
        for (; digPos < 0; ++digPos) out.push_back('0');
        out.append(d.digits, idx, std::string::npos);
    }
    // The scale belongs to the form 0.d1d2, while the text shows d1.d2, so the exponent is one
    // less: 1e16 is "1" with scale 17 and prints "1E+16".
    if (scientific) AppendExponent(out, d.scale - 1, expLetter, 2, true);
    return out;
}

// Expects digits already rounded to decimals + 1; extra ones would be cut, and missing ones print
// as '0'.
std::string ScientificText(const Digits& d, int decimals, char expLetter) {
    std::string out;
    if (d.negative) out.push_back('-');
    out.push_back(d.IsZero() ? '0' : d.digits[0]);
    if (decimals > 0) {
        out.push_back('.');
        for (int j = 1; j <= decimals; ++j) {
            out.push_back(j < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(j)] : '0');
        }
    }
    // Zero has scale 0, which would give exponent -1, so it is handled apart and prints E+000.
    AppendExponent(out, d.IsZero() ? 0 : d.scale - 1, expLetter, 3, true);
    return out;
}

std::string PercentText(Digits d, int decimals) {
    // Multiplying by 100 only moves the point, so no binary error comes in. Zero keeps scale 0,
    // its single normalized form.
    if (!d.IsZero()) d.scale += 2;
    RoundDigits(d, d.scale + decimals);
    return FixedText(d, decimals, true) + " %";
}

// ---- custom patterns ----

struct SectionScan {
    int digitCount = 0;
    // Number of digit placeholders before the first '.', or of all of them when the section has no
    // point; -1 only while scanning.
    int decimalPos = -1;
    int firstDigit = INT_MAX;  // placeholder index of the first '0'
    int lastDigit = 0;         // placeholder count up to the last '0'
    // Power of ten applied to the value before rounding: +2 for each '%', +3 for each per mille
    // sign, -3 for each scaling comma.
    int scaleAdjust = 0;
    bool thousandSeps = false;
};

// Length of a quoted literal or escape starting at i (0 when format[i] starts neither).
size_t LiteralLength(std::string_view format, size_t i) {
    const char c = format[i];
    // A backslash at the very end has nothing to escape and counts as length 1, which keeps the
    // callers' index within the pattern.
    if (c == '\\') return std::min<size_t>(2, format.size() - i);
    if (c == '\'' || c == '"') {
        const size_t close = format.find(c, i + 1);
        // An unterminated quote takes the rest of the pattern, so a ';' inside it starts no new
        // section.
        return close == std::string_view::npos ? format.size() - i : close - i + 1;
    }
    return 0;
}

// Start of the given section (0 positive, 1 negative, 2 zero); an absent or empty section is the first.
size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    int seen = 0;
    for (size_t i = 0; i < format.size();) {
        if (const size_t lit = LiteralLength(format, i)) {
            i += lit;
            continue;
        }
        if (format[i] == ';' && ++seen == section) {
            // Returns the offset just after the separator: in "0.0;(0.0)" the negative section
            // starts at 4. Later sections start at 1 or more, so 0 can only mean the first.
            // CustomText relies on this to decide whether a minus sign must be added.
            return (i + 1 < format.size() && format[i + 1] != ';') ? i + 1 : 0;
        }
        ++i;
    }
    return 0;
}

SectionScan ScanSection(std::string_view format, size_t start) {
    SectionScan s;
    int thousandPos = -1;
    int thousandCount = 0;
    for (size_t i = start; i < format.size() && format[i] != ';';) {
        if (const size_t lit = LiteralLength(format, i)) {
            i += lit;
            continue;
        }
        switch (format[i]) {
            case '#':
                ++s.digitCount;
                break;
            case '0':
                if (s.firstDigit == INT_MAX) s.firstDigit = s.digitCount;
                ++s.digitCount;
                s.lastDigit = s.digitCount;
                break;
            case '.':
                if (s.decimalPos < 0) s.decimalPos = s.digitCount;
                break;
            case ',':
                // Commas before the first placeholder or after the point have no effect.
                if (s.digitCount > 0 && s.decimalPos < 0) {
                    if (thousandPos >= 0) {
                        // Adjacent commas share the same placeholder count and add up. If more
                        // placeholders came in between, the earlier commas were for grouping and a
                        // new run starts. "#,##0," therefore both groups and divides by 1000:
                        // 1234567 prints as "1,235".
                        if (thousandPos == s.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        s.thousandSeps = true;
                    }
                    thousandPos = s.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                s.scaleAdjust += 2;
                break;
            default:
                if (format.substr(i).starts_with(kPerMille)) {
                    s.scaleAdjust += 3;
                    // The sign takes several bytes, so the index moves past all of them and the
                    // common ++i is skipped.
                    i += kPerMille.size();
                    continue;
                }
                break;
        }
        ++i;
    }
    // With no '.', the point is taken to follow the last placeholder, so commas at the end count
    // as scaling; this must be settled before the test below.
    if (s.decimalPos < 0) s.decimalPos = s.digitCount;
    if (thousandPos >= 0) {
        // Commas right before the point (or the end) divide by 1000 each; elsewhere they group.
        if (thousandPos == s.decimalPos) {
            s.scaleAdjust -= thousandCount * 3;
        } else {
            s.thousandSeps = true;
        }
    }
    return s;
}

std::string CustomText(Digits d, std::string_view format) {
    size_t section = FindSection(format, d.IsZero() ? 2 : (d.negative ? 1 : 0));
    SectionScan scan;
    // Rounding can turn a value into zero, and the zero section then takes over: 0.001 with
    // "0.00;-0.00;zero" keeps no digits and prints "zero". The second pass finds d zero, so the
    // scale is not adjusted twice and the loop ends.
    while (true) {
        scan = ScanSection(format, section);
        if (!d.IsZero()) {
            d.scale += scan.scaleAdjust;
            // Keeps the integer digits plus one for each placeholder after the point.
            RoundDigits(d, d.scale + scan.digitCount - scan.decimalPos);
            if (d.IsZero()) {
                const size_t zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        }
        break;
    }

    // Both are turned into positions relative to the point: firstDigit is how many integer places
    // must be filled, lastDigit is minus the number of decimals that must be. "##00.0#" gives 2
    // and -1.
    const int firstDigit = scan.firstDigit < scan.decimalPos ? scan.decimalPos - scan.firstDigit : 0;
    const int lastDigit = scan.lastDigit > scan.decimalPos ? scan.decimalPos - scan.lastDigit : 0;
    // digPos is the place about to be written: 1 is the units, 0 the first decimal, -1 the second.
    // A positive `adjust` counts integer digits that have no placeholder, a negative one counts
    // places before the number's first digit. For 5 with "000" they start at 3 and -2, so two
    // zeros come before the 5.
    int digPos = std::max(d.scale, scan.decimalPos);
    int adjust = d.scale - scan.decimalPos;
    size_t idx = 0;
    bool decimalWritten = false;

    std::string out;
    // A zero that needed the first section prints without its sign; the negative section has its own.
    if (d.negative && section == 0 && !d.IsZero()) out.push_back('-');

    auto appendDigit = [&](char c) {
        out.push_back(c);
        // Works on the place just written, before the caller lowers digPos: after the thousands
        // digit (place 4) a comma follows, after the units none does.
        if (scan.thousandSeps && digPos > 1 && (digPos - 1) % 3 == 0) out.push_back(',');
    };
    auto nextDigit = [&]() -> char { return idx < d.digits.size() ? d.digits[idx++] : '\0'; };

    for (size_t i = section; i < format.size() && format[i] != ';';) {
        const char ch = format[i];
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // Integer digits beyond the placeholders all go where the first placeholder stands.
            while (adjust > 0) {
                const char c = nextDigit();
                // Digits may run out before the integer part ends, as trailing zeros are not
                // stored: 1200 holds only "12".
                appendDigit(c ? c : '0');
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c = '\0';
                // This placeholder lies left of the first stored digit, so no digit is consumed;
                // it prints '0' only from the first '0' placeholder onwards. For 5, "##0" gives
                // "5" and "000" gives "005".
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : '\0';
                } else {
                    c = nextDigit();
                    // Once the digits are used up, zeros are written as far as the last '0'
                    // placeholder and later '#' print nothing: with "0.0##", 1 gives "1.0" and 1.5
                    // gives "1.5".
                    if (!c) c = digPos > lastDigit ? '0' : '\0';
                }
                if (c) appendDigit(c);
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point appears only if something follows it, either a required zero or a
                // remaining digit: "0.##" prints 5 as "5" and 5.5 as "5.5".
                if (lastDigit < 0 || (scan.decimalPos < scan.digitCount && idx < d.digits.size())) {
                    out.push_back('.');
                    decimalWritten = true;
                }
                break;
            // Commas print nothing themselves; ScanSection has already turned them into grouping
            // or scaling.
            case ',':
                break;
            case '\\':
                if (i + 1 < format.size()) out.push_back(format[i + 1]);
                i += 2;
                continue;
            case '\'':
            case '"': {
                const size_t len = LiteralLength(format, i);
                // The length test keeps a lone quote at the end from being taken as its own
                // closing quote. An unterminated literal prints everything after the opening
                // quote.
                const bool closed = len >= 2 && format[i + len - 1] == ch;
                out.append(format.substr(i + 1, closed ? len - 2 : len - 1));
                i += len;
                continue;
            }
            default:
                out.push_back(ch);
                break;
        }
        ++i;
    }
    return out;
}

// ---- specifier parsing ----

struct StandardSpec {
    char letter = 'G';   // upper case
    bool lower = false;  // 'e'/'x' print lower case
    int precision = -1;  // -1: not given
};

// A standard specifier is one letter with up to two digits; any other text is a custom pattern.
// Returns false in `valid` for a standard-looking specifier that cannot be used.
std::optional<StandardSpec> ParseStandard(std::string_view specifier, bool& valid) {
    // Three outcomes: a spec (standard), nullopt with `valid` true (a custom pattern such as
    // "0.00" or "F2x"), or `valid` false. Callers must test `valid` before looking at the result,
    // since a spec is returned in the invalid case too.
    valid = true;
    // No specifier means plain 'G'.
    if (specifier.empty()) return StandardSpec{};
    const char first = specifier[0];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return std::nullopt;
    const std::string_view rest = specifier.substr(1);
    if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    StandardSpec s;
    s.lower = first >= 'a';
    s.letter = s.lower ? static_cast<char>(first - 'a' + 'A') : first;
    if (!rest.empty()) {
        // Nine digits always fit an int, so longer text is refused before it is parsed.
        if (rest.size() > 9) {
            valid = false;
            return s;
        }
        int p = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), p);
        if (p > kMaxPrecision) valid = false;
        s.precision = p;
    }
    return s;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// Shared path of doubles and floats; `isFloat` picks the float's shortest digits and widths.
std::optional<std::string> FormatBinary(double value, std::string_view specifier, bool isFloat) {
    bool valid = true;
    const auto standard = ParseStandard(specifier, valid);
    if (!valid) return std::nullopt;
    // The letter is checked before the value, so a specifier such as "D" is refused for NaN and
    // infinity just as for ordinary numbers.
    if (standard) {
        switch (standard->letter) {
            case 'F':
            case 'N':
            case 'E':
            case 'G':
            case 'P':
            case 'R':
                break;
            default:
                return std::nullopt;
        }
    }
    if (!std::isfinite(value)) return NonFinite(value);

    // signbit also sees the sign of -0.0, which a comparison with zero would miss.
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (!standard) {
        // Starting from 7 digits hides the noise of a widened float: 0.1f is 0.100000001490116...
        // as a double but enters the pattern as 0.1.
        const int digits = isFloat ? kFloatCustomDigits : kDoubleCustomDigits;
        return CustomText(SignificantRounded(magnitude, negative, digits), specifier);
    }
    const int p = standard->precision;
    switch (standard->letter) {
        case 'F': {
            const int decimals = p < 0 ? 2 : p;
            return FixedText(FixedRounded(magnitude, negative, decimals), decimals, false);
        }
        case 'N': {
            const int decimals = p < 0 ? 2 : p;
            return FixedText(FixedRounded(magnitude, negative, decimals), decimals, true);
        }
        case 'E': {
            const int decimals = p < 0 ? 6 : p;
            return ScientificText(SignificantRounded(magnitude, negative, decimals + 1), decimals,
                                  standard->lower ? 'e' : 'E');
        }
        case 'P': {
            const int decimals = p < 0 ? 2 : p;
            // Rounds two places further because the point moves two places afterwards: 0.1234 with
            // P1 is rounded to 0.123 and prints "12.3 %".
            return PercentText(FixedRounded(magnitude, negative, decimals + 2), decimals);
        }
        case 'G':
            // "G0" counts as no precision and falls through to the shortest form. 'R' goes there
            // directly, so any precision given with it is ignored.
            if (p > 0) {
                return GeneralText(SignificantRounded(magnitude, negative, p), p,
                                   standard->lower ? 'e' : 'E');
            }
            [[fallthrough]];
        default: {  // 'R' and plain 'G': the shortest round-trip digits
            // The cast back to float makes {fmt} look for the shortest digits that identify the
            // float: 0.1f gives "0.1", not the longer digits of its double value.
            const Digits d = isFloat
                                 ? ParseDecimal(fmt::format("{}", static_cast<float>(magnitude)), negative)
                                 : ParseDecimal(fmt::format("{}", magnitude), negative);
            const int width = isFloat ? kFloatShortestWidth : kDoubleShortestWidth;
            // The width grows with the digit count, so 1234567890123456 prints in full although it
            // has 16 digits, while 1e15, with one digit and scale 16, prints "1E+15".
            return GeneralText(d, std::max(static_cast<int>(d.digits.size()), width),
                               standard->lower ? 'e' : 'E');
        }
    }
}

// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts once when CompositeFormat
// works out the padding.
size_t CodePointCount(std::string_view text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::optional<std::string> FormatInteger(int64_t value, std::string_view specifier) {
    bool valid = true;
    const auto standard = ParseStandard(specifier, valid);
    if (!valid) return std::nullopt;
    Digits d = FromInteger(value);
    if (!standard) return CustomText(std::move(d), specifier);
    const int p = standard->precision;
    switch (standard->letter) {
        case 'D': {
            std::string out = d.negative ? "-" : "";
            // The digits are laid out without the sign, because the precision counts digits only:
            // -5 with D3 gives "-005".
            const std::string digits = FixedText(Digits{false, d.digits, d.scale}, 0, false);
            if (p > static_cast<int>(digits.size())) out.append(static_cast<size_t>(p) - digits.size(), '0');
            return out + digits;
        }
        case 'X': {
            // Hexadecimal shows the two's complement bits in 64-bit width: -1 prints as sixteen
            // f's, whatever smaller type it came from.
            const auto bits = static_cast<uint64_t>(value);
            return standard->lower ? fmt::format("{:0{}x}", bits, std::max(p, 1))
                                   : fmt::format("{:0{}X}", bits, std::max(p, 1));
        }
        case 'G':
            if (p > 0) {
                // 12345 with G3 keeps "123"; its scale 5 exceeds 3, so it prints as "1.23E+04".
                RoundDigits(d, p);
                return GeneralText(d, p, standard->lower ? 'e' : 'E');
            }
            return FixedText(d, 0, false);
        case 'F':
            // An integer has no fraction digits, so F and N need no rounding and only add zeros.
            return FixedText(d, p < 0 ? 2 : p, false);
        case 'N':
            return FixedText(d, p < 0 ? 2 : p, true);
        case 'E': {
            const int decimals = p < 0 ? 6 : p;
            RoundDigits(d, decimals + 1);
            return ScientificText(d, decimals, standard->lower ? 'e' : 'E');
        }
        case 'P':
            return PercentText(std::move(d), p < 0 ? 2 : p);
        // 'R' ends up here too: it works for doubles and floats but is refused for integers.
        default:
            return std::nullopt;
    }
}

std::optional<std::string> FormatNumber(double value, std::string_view specifier) {
    return FormatBinary(value, specifier, false);
}

std::optional<std::string> FormatFloat(float value, std::string_view specifier) {
    return FormatBinary(static_cast<double>(value), specifier, true);
}

std::string ToText(double value) {
    // The dereference needs no check: "R" passes ParseStandard and the letter test, and each path
    // after that returns text, also for NaN and infinity.
    return *FormatBinary(value, "R", false);
}
std::string ToText(float value) {
    return *FormatBinary(static_cast<double>(value), "R", true);
}

std::optional<std::string> FormatArgument(const FormatValue& value, std::string_view specifier) {
    struct Visitor {
        std::string_view specifier;
        // An empty argument prints nothing whatever the specifier, and a string below likewise
        // ignores its specifier instead of failing.
        std::optional<std::string> operator()(std::monostate) const { return std::string(); }
        std::optional<std::string> operator()(int64_t v) const {
            return specifier.empty() ? fmt::format("{}", v) : FormatInteger(v, specifier);
        }
        std::optional<std::string> operator()(double v) const {
            return specifier.empty() ? ToText(v) : FormatNumber(v, specifier);
        }
        std::optional<std::string> operator()(float v) const {
            return specifier.empty() ? ToText(v) : FormatFloat(v, specifier);
        }
        std::optional<std::string> operator()(const std::string& v) const { return v; }
        std::optional<std::string> operator()(const DateTime& v) const { return v.TryFormat(specifier); }
    };
    return std::visit(Visitor{specifier}, value);
}

// Walks the template once, copying literal text and replacing each "{index,alignment:specifier}".
// The first error returns a failure and drops the text built so far.
FormatResult CompositeFormat(std::string_view format, std::span<const FormatValue> args) {
    auto bad = [](std::string message) {
        return FormatResult::Failure(FormatErrorKind::Format, std::move(message));
    };
    const std::string kMalformed = "Input string was not in a correct format.";
    std::string out;
    const size_t n = format.size();
    for (size_t i = 0; i < n;) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return bad(kMalformed);
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // {index[,alignment][:specifier]}
        size_t j = i + 1;
        size_t index = 0;
        const size_t indexStart = j;
        while (j < n && format[j] >= '0' && format[j] <= '9') {
            index = index * 10 + static_cast<size_t>(format[j] - '0');
            // The limit stops the loop long before the index could overflow; the alignment below
            // is bounded the same way.
            if (index >= 1'000'000) return bad(kMalformed);
            ++j;
        }
        // The index must directly follow the brace: "{}" and "{ 0}" are malformed, while spaces
        // after the index are accepted.
        if (j == indexStart) return bad(kMalformed);
        while (j < n && format[j] == ' ') ++j;
        int alignment = 0;
        if (j < n && format[j] == ',') {
            ++j;
            while (j < n && format[j] == ' ') ++j;
            bool left = false;
            if (j < n && format[j] == '-') {
                left = true;
                ++j;
            }
            const size_t alignStart = j;
            while (j < n && format[j] >= '0' && format[j] <= '9') {
                alignment = alignment * 10 + (format[j] - '0');
                if (alignment >= 1'000'000) return bad(kMalformed);
                ++j;
            }
            if (j == alignStart) return bad(kMalformed);
            if (left) alignment = -alignment;
            while (j < n && format[j] == ' ') ++j;
        }
        // A copy and not a view of the template, since doubled braces are reduced to one here.
        std::string specifier;
        if (j < n && format[j] == ':') {
            ++j;
            while (j < n) {
                if (format[j] == '}') {
                    // Inside a specifier a doubled brace is read as a literal before a closing
                    // one: "{0:F2}}}" yields the specifier "F2}", which is then a custom pattern
                    // and no longer F2.
                    if (j + 1 < n && format[j + 1] == '}') {
                        specifier.push_back('}');
                        j += 2;
                        continue;
                    }
                    break;
                }
                if (format[j] == '{') {
                    if (j + 1 < n && format[j + 1] == '{') {
                        specifier.push_back('{');
                        j += 2;
                        continue;
                    }
                    return bad(kMalformed);
                }
                specifier.push_back(format[j++]);
            }
        }
        // Catches both a template that ends inside a placeholder and stray characters after the
        // index or alignment.
        if (j >= n || format[j] != '}') return bad(kMalformed);
        if (index >= args.size()) {
            return bad(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        }
        const auto text = FormatArgument(args[index], specifier);
        if (!text) return bad("Format specifier was invalid.");
        // The width is a minimum and never cuts text. A positive alignment pads on the left, a
        // negative one on the right: "{0,5}" with 42 gives three spaces and then 42.
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t length = CodePointCount(*text);
        if (alignment > 0 && length < width) out.append(width - length, ' ');
        out += *text;
        if (alignment < 0 && length < width) out.append(width - length, ' ');
        i = j + 1;
    }
    return FormatResult::Success(std::move(out));
}

// Makes control characters visible as two-digit hex escapes, so a line feed becomes \x0a and the
// text stays on one line.
std::string ShownText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Reading the bytes as unsigned keeps UTF-8 bytes of 0x80 and above from looking negative and
    // passing the "< 0x20" test; they are copied unchanged.
    for (const unsigned char ch : text) {
        if (ch < 0x20 || ch == 0x7F) {
            out += "\\x";
            out += kHex[ch >> 4];
            out += kHex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

}  // namespace engine
