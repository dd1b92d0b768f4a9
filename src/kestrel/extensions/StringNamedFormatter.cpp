/*
 * Builds the output in one left-to-right pass over the template: plain characters are copied, and
 * each closed placeholder goes to OutExpression, whose text is appended. The first failure ends
 * the pass and is returned unchanged, so a caller gets either the whole text or an error. Inserted
 * values are not scanned again, so braces inside a value come out as they are.
 */
#include "kestrel/extensions/StringNamedFormatter.h"

#include <string>

namespace Quillon::Kestrel::Extensions {
namespace {

constexpr const char* kMalformed = "Input string was not in a correct format.";

engine::FormatResult Malformed() {
    return engine::FormatResult::Failure(engine::FormatErrorKind::Format, kMalformed);
}

}  // namespace

engine::FormatResult StringNamedFormatter::NamedFormat(std::string_view format, const Args* args) {
    if (format.empty()) {
        return engine::FormatResult::Failure(engine::FormatErrorKind::Argument,
                                             "Value cannot be null. (Parameter 'format')");
    }
    std::string result;
    result.reserve(format.size() * 2);
    const size_t n = format.size();
    for (size_t i = 0; i < n;) {
        const char c = format[i];
        if (c == '}') {
            // The end test comes first, so a '}' as the last character does not read past the
            // view.
            if (i + 1 >= n || format[i + 1] != '}') return Malformed();
            result.push_back('}');
            i += 2;
        } else if (c == '{') {
            // Finds the nearest brace of either kind. For "{gold:N0}" at i = 0, stop is 8 and the
            // expression is "gold:N0"; for "{{", stop is i + 1.
            const size_t stop = format.find_first_of("{}", i + 1);
            if (stop == std::string_view::npos) return Malformed();
            if (format[stop] == '}') {
                engine::FormatResult text = OutExpression(format.substr(i + 1, stop - i - 1), args);
                if (!text.Ok()) return text;
                result += text.text;
            } else {
                result.push_back('{');
            }
            i = stop + 1;
        } else {
            result.push_back(c);
            ++i;
        }
    }
    return engine::FormatResult::Success(std::move(result));
}

engine::FormatResult StringNamedFormatter::OutExpression(std::string_view expression, const Args* args) {
    // Returns before the expression is parsed, so without a dictionary even an unfit specifier
    // gives no error.
    if (!args) return engine::FormatResult::Success({});
    std::string_view name = expression;
    std::string_view specifier;
    // Splits at the first colon, so later ones stay in the specifier: "t:HH:mm" gives the name "t"
    // and the specifier "HH:mm".
    if (const size_t colon = expression.find(':'); colon != std::string_view::npos && colon > 0) {
        name = expression.substr(0, colon);
        specifier = expression.substr(colon + 1);
    }
    const auto it = args->find(name);
    if (it == args->end()) return engine::FormatResult::Success({});
    if (std::holds_alternative<std::monostate>(it->second)) {
        return engine::FormatResult::Failure(engine::FormatErrorKind::Argument,
                                             "The value of '" + std::string(name) + "' is empty.");
    }
    auto text = engine::FormatArgument(it->second, specifier);
    if (!text) {
        return engine::FormatResult::Failure(
            engine::FormatErrorKind::Format,
            "Format specifier '" + std::string(specifier) + "' does not fit '" + std::string(name) + "'.");
    }
    return engine::FormatResult::Success(std::move(*text));
}

void StringNamedFormatter::Test() {
    const Args args = {{"foo", std::string("format")}, {"bar", 123.456}};
    (void)NamedFormat("{foo} test {bar:#.##}", args);
}

}  // namespace Quillon::Kestrel::Extensions
