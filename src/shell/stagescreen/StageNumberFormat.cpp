#include "shell/stagescreen/StageNumberFormat.h"

#include <cstdlib>

std::string FormatCommaNumber(int iValue) {
    if (iValue == 0) return "0";
    const long long v = iValue;
    std::string digits = std::to_string(std::llabs(v));
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}
