#pragma once
// The platform's number and value formats under the invariant culture: what "{0:F2}", "{0:D2}",
// "#,#" or "#.##" print on screen, and the default text of a float or a double. Built on {fmt}.
//
// Standard specifiers, a letter with an optional precision:
//   D<n>  integers only: at least n digits, zero padded ("-05")
//   F<n>  fixed point, n decimals (default 2)          N<n>  like F with "," between thousands
//   E<n>  scientific "1.234560E+003" (default 6)       G<n>  general, n significant digits
//   P<n>  percent "12.50 %" (default 2)                R     round-trip (doubles only)
//   X<n>  hexadecimal (integers only)
// Anything else is a custom pattern: '0' and '#' digit placeholders, '.' decimal point, ',' thousands
// separator (or, right before the point or at the end, division by 1000), '%' percent, quoted
// literals '...' "...", '\' escapes, and up to three sections "positive;negative;zero". Other
// characters are copied ('E' is copied too: exponents in custom patterns are not supported).
//
// Rounding is half away from zero on the decimal value (2.5 with "F0" is "3"). F, N, P and E round
// the exact binary value; custom patterns first take 15 significant digits of a double (7 of a float),
// so 1.005 with "#.##" is "1.01" while with "F2" it is "1.00", as on the platform.
//
// Errors: a specifier that does not fit the value (D on a double, an unknown letter, a precision
// above 99) gives std::nullopt. Nothing here throws.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/DateTime.h"

namespace engine {

std::optional<std::string> FormatInteger(int64_t value, std::string_view specifier);
std::optional<std::string> FormatNumber(double value, std::string_view specifier);
std::optional<std::string> FormatFloat(float value, std::string_view specifier);

// The default text form: shortest digits that read back to the same value; scientific ("1E+15",
// "1E-05") when the decimal exponent is at least 15 for a double (7 for a float, beyond the digits
// shown) or the value is below 1E-04; "-0", "NaN", "Infinity", "-Infinity".
std::string ToText(double value);
std::string ToText(float value);

// A value handed to a formatter: a text, a number, a date, or nothing (std::monostate).
using FormatValue = std::variant<std::monostate, int64_t, double, float, std::string, DateTime>;
using NamedFormatArgs = std::map<std::string, FormatValue, std::less<>>;

// One value with an optional specifier, as "{0:specifier}" prints it. An empty specifier gives the default
// text (a date as "MM/dd/yyyy HH:mm:ss", nothing as ""); a text ignores its specifier; a date takes a date
// pattern. nullopt when the specifier does not fit the value.
std::optional<std::string> FormatArgument(const FormatValue& value, std::string_view specifier);

enum class FormatErrorKind {
    None,
    Argument,  // a required argument is missing (message names it)
    Format,    // the format text is malformed or a specifier does not fit its value
};

// The result of a composite format: the text, or the kind of failure and a message.
struct FormatResult {
    std::string text;
    FormatErrorKind error = FormatErrorKind::None;
    std::string message;

    bool Ok() const { return error == FormatErrorKind::None; }
    static FormatResult Success(std::string text) { return {std::move(text), FormatErrorKind::None, {}}; }
    static FormatResult Failure(FormatErrorKind kind, std::string message) {
        return {{}, kind, std::move(message)};
    }
};

// Positional composite formatting: "{0}", "{1:N0}", "{0,5}" (right aligned in 5), "{0,-5}" (left
// aligned), "{{" and "}}" for braces. An index beyond args, a lone brace or a specifier that does not fit
// its value fail with FormatErrorKind::Format.
FormatResult CompositeFormat(std::string_view format, std::span<const FormatValue> args);

// `text` as it can be shown in a message: NUL and the other control bytes written out as \xNN.
std::string ShownText(std::string_view text);

}  // namespace engine
