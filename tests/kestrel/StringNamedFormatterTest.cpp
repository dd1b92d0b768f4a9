/*
 * Checks text templates whose placeholders name a value and may carry a format after a colon, as
 * in {gold:N0}. Most cases run against one shared set of sample values through two tables, one for
 * templates that succeed and one for malformed ones. Failures come back in the result as an error
 * kind and a message, so the tests look at those and expect no exception.
 */
#include "kestrel/extensions/StringNamedFormatter.h"

#include <string>

#include <gtest/gtest.h>

using engine::FormatErrorKind;
using engine::FormatValue;
using Quillon::Kestrel::Extensions::StringNamedFormatter;

namespace {

// Built once and shared by the tests, so it must stay unchanged. It holds a value of each kind the
// cases need, with two odd entries: a name that begins with a colon and a name whose value is
// empty.
const StringNamedFormatter::Args& SampleArgs() {
    static const StringNamedFormatter::Args args = {
        {"foo", std::string("format")},
        {"bar", 123.456},
        {"x", int64_t{1}},
        {"gold", int64_t{1234567}},
        {"n", int64_t{5}},
        {"half", 0.5f},
        {"big", 1e15},
        {"when", engine::DateTime(2024, 3, 7, 14, 5, 9)},
        {":odd", std::string("colon first")},
        {"nothing", FormatValue{}},
    };
    return args;
}

struct NamedCase {
    const char* format;
    const char* expected;
};

class NamedFormatTest : public ::testing::TestWithParam<NamedCase> {};

TEST_P(NamedFormatTest, Fills) {
    const auto result = StringNamedFormatter::NamedFormat(GetParam().format, SampleArgs());
    // Stops before the text is compared, and prints the template and message so a failing row can
    // be found.
    ASSERT_TRUE(result.Ok()) << GetParam().format << ": " << result.message;
    EXPECT_EQ(result.text, GetParam().expected) << GetParam().format;
}

// Doubled braces stand for one brace, and an unknown name gives nothing. Formats follow the
// value's kind: 123.456 with #.## gives 123.46, and 5 with D2 gives 05, while text ignores its
// format. A colon in first place belongs to the name, and an empty format after a colon acts like
// none.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, NamedFormatTest,
    ::testing::Values(NamedCase{"{foo} test {bar:#.##}", "format test 123.46"}, NamedCase{"{{x}}", "{x}"},
                      NamedCase{"{missing}", ""}, NamedCase{"a}}b", "a}b"}, NamedCase{"{x}", "1"},
                      NamedCase{"{gold:N0} gold", "1,234,567 gold"}, NamedCase{"{gold:#,#}", "1,234,567"},
                      NamedCase{"Level {n:D2}", "Level 05"}, NamedCase{"{half}", "0.5"},
                      NamedCase{"{big}", "1E+15"}, NamedCase{"{bar:F1}", "123.5"},
                      NamedCase{"{when:yyyy-MM-dd}", "2024-03-07"},
                      NamedCase{"{when}", "03/07/2024 14:05:09"}, NamedCase{"{foo:D2}", "format"},
                      NamedCase{"{:odd}", "colon first"}, NamedCase{"{bar:}", "123.456"}, NamedCase{"{}", ""},
                      NamedCase{"no placeholders", "no placeholders"}, NamedCase{"{a{b", "{b"},
                      NamedCase{"\xED\x95\x9C {foo}", "\xED\x95\x9C format"}));

class NamedFormatErrorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NamedFormatErrorTest, IsAFormatError) {
    const auto result = StringNamedFormatter::NamedFormat(GetParam(), SampleArgs());
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.error, FormatErrorKind::Format);
    // No partly filled text is handed out, even where plain text came before the bad placeholder,
    // as in x{foo:#.##.
    EXPECT_TRUE(result.text.empty());
}

// Besides stray and unclosed braces, the last row fails for its value: D2 is for whole numbers and
// bar is 123.456.
INSTANTIATE_TEST_SUITE_P(Malformed, NamedFormatErrorTest,
                         ::testing::Values("a}b", "}", "end}", "{", "{foo", "x{foo:#.##", "{n:D2",
                                           "{bar:D2}"));

// An empty template is reported as a bad argument and not as a malformed template, so callers can
// tell the two apart.
TEST(StringNamedFormatterTest, EmptyFormatIsAnArgumentErrorNamingFormat) {
    const auto result = StringNamedFormatter::NamedFormat("", SampleArgs());
    EXPECT_EQ(result.error, FormatErrorKind::Argument);
    EXPECT_NE(result.message.find("format"), std::string::npos);
}

// A name that is present with an empty value is an error that mentions the name, unlike an unknown
// name, which just gives nothing.
TEST(StringNamedFormatterTest, EmptyValueIsAnArgumentError) {
    const auto result = StringNamedFormatter::NamedFormat("[{nothing}]", SampleArgs());
    EXPECT_EQ(result.error, FormatErrorKind::Argument);
    EXPECT_NE(result.message.find("nothing"), std::string::npos);
}

TEST(StringNamedFormatterTest, WithoutADictionaryPlaceholdersAreEmpty) {
    EXPECT_EQ(StringNamedFormatter::NamedFormat("a{x}b{y:D2}c", nullptr).text, "abc");
    EXPECT_EQ(StringNamedFormatter::OutExpression("x", nullptr).text, "");
}

// Later colons belong to the format: t:HH:mm is the name t with the format HH:mm, giving 14:05.
// Splitting at the last colon would look for a value called t:HH.
TEST(StringNamedFormatterTest, OutExpressionSplitsAtTheFirstColon) {
    const StringNamedFormatter::Args args = {{"t", engine::DateTime(2024, 3, 7, 14, 5, 9)}};
    EXPECT_EQ(StringNamedFormatter::OutExpression("t:HH:mm", &args).text, "14:05");
    EXPECT_EQ(StringNamedFormatter::OutExpression("t", &args).text, "03/07/2024 14:05:09");
}

// Nothing is compared here; the test passes as long as the call returns without throwing.
TEST(StringNamedFormatterTest, SelfTestRuns) {
    StringNamedFormatter::Test();
}

}  // namespace
