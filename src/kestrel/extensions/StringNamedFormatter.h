#pragma once
// Texts with named placeholders: "{gold:N0} gold for {name}" filled from a dictionary of values. The
// translations use it through Localization::NamedFormat.
//
// Rules: "{{" gives "{" and "}}" gives "}"; "{name}" is the value's default text and "{name:specifier}" the
// value formatted with a number or date specifier (engine/core/Format.h: "#.##", "D2", "N0",
// "yyyy-MM-dd"); a ':' at the very start belongs to the name. A name missing from the dictionary, or
// no dictionary at all, gives "". A '{' met inside a placeholder gives a single "{" and the text
// collected since the opening brace is dropped.
//
// Failures come back in the result, never as exceptions: an empty format is FormatErrorKind::Argument
// naming "format"; a lone "}" or an unterminated "{" is FormatErrorKind::Format; an empty value
// (std::monostate) is FormatErrorKind::Argument naming the placeholder; a specifier that does not fit
// its value (D2 on a double) is FormatErrorKind::Format.

#include <string_view>

#include "engine/core/Format.h"

namespace Quillon::Kestrel::Extensions {

class StringNamedFormatter {
  public:
    using Args = engine::NamedFormatArgs;

    [[nodiscard]] static engine::FormatResult NamedFormat(std::string_view format, const Args* args);
    [[nodiscard]] static engine::FormatResult NamedFormat(std::string_view format, const Args& args) {
        return NamedFormat(format, &args);
    }
    // The text of one placeholder's inside ("name" or "name:specifier").
    [[nodiscard]] static engine::FormatResult OutExpression(std::string_view expression, const Args* args);
    // Formats "{foo} test {bar:#.##}" with foo = "format" and bar = 123.456 and discards the result.
    static void Test();
};

}  // namespace Quillon::Kestrel::Extensions
