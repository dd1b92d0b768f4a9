/*
 * Turns scores, play times and dates into display text. The number and clock formats are fixed;
 * the date follows the language's pattern.
 */
#include "shell/stagescreen/StageNumberFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/UiTranslator.h"

std::string FormatCommaNumber(int iValue) {
    if (iValue == 0) return "0";
    // Widened before the sign is dropped, because the lowest int has no positive counterpart in an
    // int.
    const long long v = iValue;
    std::string digits = std::to_string(std::llabs(v));
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in where a multiple of three digits is left: 1234567 gets one with 6 and
        // with 3 left, giving 1,234,567. The test on i keeps 123456 from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

std::string FormatPlayClock(float seconds) {
    // Tested first, since NaN would slip past the comparison alone.
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // Whole seconds played; a game of over a century still prints.
    const long long total = static_cast<long long>(std::min(static_cast<double>(seconds), 3.0e9));
    // Fractions are dropped, so 59.9 reads 0:59; 3725 seconds give 1:02:05.
    const long long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    if (h > 0) return fmt::format("{}:{:02}:{:02}", h, m, s);
    return fmt::format("{}:{:02}", m, s);
}

std::string FormatPlayerDate(const engine::DateTime& date) {
    const std::string pattern = UiTranslator::GetString("ui.date", 0);
    // A pattern without the full year would bring back the two-digit years ("27/01/05").
    if (pattern.find("yyyy") != std::string::npos) {
        std::string text = date.ToString(pattern);
        if (!text.empty()) return text;
    }
    // Also used when the pattern produces no text. The quotes keep the hyphens literal.
    return date.ToString("yyyy'-'MM'-'dd");
}
