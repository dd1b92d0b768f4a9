/*
 * Pins the exact text that numbers, strings, dates and whole format strings turn into. Tables of
 * cases feed the parameterized tests for integers, doubles and floats, and each row runs as a test
 * of its own. The plain tests then climb the layers: one number, one value formatted by the type
 * it holds, and a string with placeholders filled from a list of arguments. The single-value calls
 * signal failure with an empty result, while the composite call returns its text together with an
 * error kind and a message.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using engine::CompositeFormat;
using engine::FormatErrorKind;
using engine::FormatValue;

namespace {

// Rows hold bare pointers, so the texts must outlive the registration; string literals do.
struct IntegerCase {
    int64_t value;
    const char* specifier;
    const char* expected;
};

class FormatIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(FormatIntegerTest, Formats) {
    const auto& c = GetParam();
    // A failed format becomes "<error>", which no row expects, so it shows up as a readable
    // mismatch instead of reading an empty optional.
    EXPECT_EQ(engine::FormatInteger(c.value, c.specifier).value_or("<error>"), c.expected)
        << c.value << " with \"" << c.specifier << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Standard, FormatIntegerTest,
    ::testing::Values(IntegerCase{5, "D2", "05"}, IntegerCase{-5, "D2", "-05"}, IntegerCase{123, "D2", "123"},
                      IntegerCase{0, "D", "0"}, IntegerCase{7, "d3", "007"},
                      IntegerCase{1234567, "N0", "1,234,567"}, IntegerCase{-1234567, "N0", "-1,234,567"},
                      IntegerCase{1234, "N", "1,234.00"}, IntegerCase{999, "N0", "999"},
                      IntegerCase{5, "F1", "5.0"}, IntegerCase{42, "G", "42"}, IntegerCase{42, "", "42"},
                      IntegerCase{12345, "G3", "1.23E+04"}, IntegerCase{255, "X", "FF"},
                      IntegerCase{255, "x4", "00ff"}, IntegerCase{1234, "E2", "1.23E+003"},
                      IntegerCase{42, "P0", "4,200 %"},
                      IntegerCase{std::numeric_limits<int64_t>::min(), "D", "-9223372036854775808"},
                      IntegerCase{std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"}));

// Digits fill a pattern from the right: 5551234 has seven, so "(###) ###-####" leaves the first
// group empty but still prints its brackets. Each trailing comma divides by a thousand, so 1500000
// with "#,," is 1.5 and rounds to 2. A section for negatives brings its own sign, hence "(5)"
// without a minus for -5.
INSTANTIATE_TEST_SUITE_P(
    Custom, FormatIntegerTest,
    ::testing::Values(IntegerCase{0, "#,#", ""}, IntegerCase{7, "#,#", "7"},
                      IntegerCase{1234, "#,#", "1,234"}, IntegerCase{1234567, "#,#", "1,234,567"},
                      IntegerCase{-1234567, "#,#", "-1,234,567"}, IntegerCase{5, "00", "05"},
                      IntegerCase{123, "0", "123"}, IntegerCase{1234, "0.00", "1234.00"},
                      IntegerCase{1234567, "#,##0,", "1,235"}, IntegerCase{1500000, "#,,", "2"},
                      IntegerCase{-5, "#;(#)", "(5)"}, IntegerCase{0, "#;(#);zero", "zero"},
                      IntegerCase{5, "#;(#);zero", "5"}, IntegerCase{5, "'#'0", "#5"},
                      IntegerCase{5, "\\#0", "#5"}, IntegerCase{5551234, "(###) ###-####", "() 555-1234"},
                      IntegerCase{25, "#%", "2500%"}, IntegerCase{12, "Score: 0 pts", "Score: 12 pts"}));

struct DoubleCase {
    double value;
    const char* specifier;
    const char* expected;
};

class FormatNumberTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(FormatNumberTest, Formats) {
    const auto& c = GetParam();
    EXPECT_EQ(engine::FormatNumber(c.value, c.specifier).value_or("<error>"), c.expected)
        << c.value << " with \"" << c.specifier << "\"";
}

// Exact halves round away from zero: 2.5 gives 3 and -2.5 gives -3. 1.005 and 9.995 are no true
// halves, since the nearest doubles lie slightly below them, so F2 rounds both down. A negative
// value that rounds to zero keeps its minus here, as in "-0.00".
INSTANTIATE_TEST_SUITE_P(
    Standard, FormatNumberTest,
    ::testing::Values(DoubleCase{2.5, "F0", "3"}, DoubleCase{-2.5, "F0", "-3"}, DoubleCase{3.5, "F0", "4"},
                      DoubleCase{0.125, "F2", "0.13"}, DoubleCase{1.005, "F2", "1.00"},
                      DoubleCase{9.995, "F2", "9.99"}, DoubleCase{83.47, "F2", "83.47"},
                      DoubleCase{83.4666, "F", "83.47"}, DoubleCase{1.5, "F1", "1.5"},
                      DoubleCase{0.05, "F1", "0.1"}, DoubleCase{-0.001, "F2", "-0.00"},
                      DoubleCase{1234.5678, "N2", "1,234.57"}, DoubleCase{999999.5, "N0", "1,000,000"},
                      DoubleCase{1.5, "E2", "1.50E+000"}, DoubleCase{0.00012346, "e3", "1.235e-004"},
                      DoubleCase{2.5, "E0", "3E+000"}, DoubleCase{1234.5, "G3", "1.23E+03"},
                      DoubleCase{0.5, "P0", "50 %"}, DoubleCase{0.125, "P1", "12.5 %"},
                      DoubleCase{123.456, "G", "123.456"}, DoubleCase{123.456, "R", "123.456"},
                      DoubleCase{1e20, "F0", "100000000000000000000"}));

INSTANTIATE_TEST_SUITE_P(Custom, FormatNumberTest,
                         ::testing::Values(DoubleCase{123.456, "#.##", "123.46"},
                                           DoubleCase{0.5, "#.##", ".5"}, DoubleCase{0.0, "#.##", ""},
                                           DoubleCase{1.0, "#.##", "1"}, DoubleCase{1.005, "#.##", "1.01"},
                                           DoubleCase{99.999, "#.##", "100"}, DoubleCase{-0.001, "#.##", ""},
                                           DoubleCase{-1.5, "#.##", "-1.5"}, DoubleCase{0.05, "0.0", "0.1"},
                                           DoubleCase{0.05, "#.##", ".05"}, DoubleCase{0.5, "00.0", "00.5"},
                                           DoubleCase{12.5, "00.00", "12.50"},
                                           DoubleCase{12.345, ".00", "12.35"},
                                           DoubleCase{1234.5, "#,##0.0", "1,234.5"},
                                           DoubleCase{0.4, "#,#", ""}, DoubleCase{2.5, "#", "3"},
                                           DoubleCase{0.125, "0.##%", "12.5%"}));

// Values that are not finite print by name, whether the specifier is standard or custom.
INSTANTIATE_TEST_SUITE_P(
    Special, FormatNumberTest,
    ::testing::Values(DoubleCase{std::nan(""), "F2", "NaN"},
                      DoubleCase{std::numeric_limits<double>::infinity(), "#.##", "Infinity"},
                      DoubleCase{-std::numeric_limits<double>::infinity(), "N0", "-Infinity"}));

TEST(FormatTest, SpecsThatDoNotFitTheValueFail) {
    EXPECT_FALSE(engine::FormatNumber(123.456, "D2"));
    EXPECT_FALSE(engine::FormatNumber(1.0, "X"));
    // A lone letter counts as a standard specifier even when unknown; it is not taken as literal
    // text of a custom pattern, as the words in "Score: 0 pts" are.
    EXPECT_FALSE(engine::FormatNumber(1.0, "Z"));
    // F works with small precisions in the table above, so it is the 100 that is refused.
    EXPECT_FALSE(engine::FormatNumber(1.0, "F100"));
    // R is the reverse of D: doubles and floats accept it, integers do not.
    EXPECT_FALSE(engine::FormatInteger(1, "R"));
    EXPECT_FALSE(engine::FormatInteger(1, "Q2"));
    EXPECT_FALSE(engine::FormatFloat(1.0f, "D"));
}

struct TextCase {
    double value;
    const char* expected;
};

class DoubleTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DoubleTextTest, PrintsTheShortestRoundTripForm) {
    EXPECT_EQ(engine::ToText(GetParam().value), GetParam().expected);
}

// The switch to an exponent depends on the digits as well as the size. 1E+15 has one significant
// digit and 16 places, so it switches, while 1234567890123456 fills all 16 places with digits of
// its own and stays plain. On the small side, 0.0001 is still plain and 0.00001 is not.
INSTANTIATE_TEST_SUITE_P(
    Double, DoubleTextTest,
    ::testing::Values(TextCase{0.0, "0"}, TextCase{-0.0, "-0"}, TextCase{1.0, "1"}, TextCase{-1.5, "-1.5"},
                      TextCase{123.456, "123.456"}, TextCase{0.1 + 0.2, "0.30000000000000004"},
                      TextCase{1.0 / 3, "0.3333333333333333"}, TextCase{1e14, "100000000000000"},
                      TextCase{1e15, "1E+15"}, TextCase{1.5e15, "1.5E+15"},
                      TextCase{1234567890123456.0, "1234567890123456"}, TextCase{1e100, "1E+100"},
                      TextCase{0.0001, "0.0001"}, TextCase{0.00001, "1E-05"},
                      TextCase{1.23456789e-7, "1.23456789E-07"}, TextCase{std::nan(""), "NaN"},
                      TextCase{std::numeric_limits<double>::infinity(), "Infinity"},
                      TextCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
                      TextCase{1.7976931348623157e308, "1.7976931348623157E+308"}));

// The field must stay a float: it selects the float overload of ToText, and a double would print
// the digits of the widened value.
struct FloatCase {
    float value;
    const char* expected;
};

class FloatTextTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatTextTest, PrintsTheShortestRoundTripForm) {
    EXPECT_EQ(engine::ToText(GetParam().value), GetParam().expected);
}

// Floats switch earlier than doubles: 1234567 is plain and 1e7 is not, yet 16777216 stays plain
// because all eight of its digits are significant.
INSTANTIATE_TEST_SUITE_P(Float, FloatTextTest,
                         ::testing::Values(FloatCase{0.1f, "0.1"}, FloatCase{83.47f, "83.47"},
                                           FloatCase{0.5f, "0.5"}, FloatCase{1234567.0f, "1234567"},
                                           FloatCase{1e7f, "1E+07"}, FloatCase{16777216.0f, "16777216"},
                                           FloatCase{1e-5f, "1E-05"},
                                           FloatCase{3.4028235e38f, "3.4028235E+38"},
                                           FloatCase{-0.0f, "-0"}));

TEST(FormatTest, FloatsUseTheirOwnDigits) {
    EXPECT_EQ(engine::FormatFloat(83.47f, "F2").value_or(""), "83.47");
    EXPECT_EQ(engine::FormatFloat(0.1f, "#.##").value_or(""), ".1");
    EXPECT_EQ(engine::FormatFloat(0.1f, "R").value_or(""), "0.1");
    // Widening 0.1f is exact, but as a double it needs 17 digits to be told from its neighbours.
    EXPECT_EQ(engine::FormatNumber(static_cast<double>(0.1f), "R").value_or(""), "0.10000000149011612");
}

TEST(FormatTest, ArgumentsFormatByTheirType) {
    EXPECT_EQ(engine::FormatArgument(FormatValue{int64_t{5}}, "D2").value_or(""), "05");
    // Text ignores a numeric specifier instead of failing.
    EXPECT_EQ(engine::FormatArgument(FormatValue{std::string("abc")}, "D2").value_or(""), "abc");
    // An empty value formats successfully to empty text, so the fallback must differ from "" or a
    // failure would pass unnoticed.
    EXPECT_EQ(engine::FormatArgument(FormatValue{}, "").value_or("<error>"), "");
    EXPECT_EQ(engine::FormatArgument(FormatValue{1.5f}, "").value_or(""), "1.5");
    EXPECT_EQ(engine::FormatArgument(FormatValue{engine::DateTime(2024, 3, 7)}, "yyyy-MM-dd").value_or(""),
              "2024-03-07");
    EXPECT_FALSE(engine::FormatArgument(FormatValue{2.5}, "D2"));
    // Plain integers become 64-bit values.
    const FormatValue fromInt = 7;
    EXPECT_TRUE(std::holds_alternative<int64_t>(fromInt));
}

TEST(CompositeFormatTest, FillsPositionalPlaceholders) {
    const std::vector<FormatValue> args = {int64_t{3}, int64_t{1500}, 0.5f};
    EXPECT_EQ(CompositeFormat("{0:D2}, {1}, {2}\n", args).text, "03, 1500, 0.5\n");
    const std::vector<FormatValue> time = {int64_t{9}, int64_t{5}};
    EXPECT_EQ(CompositeFormat("{0:D2}:{1:D2}", time).text, "09:05");
    const std::vector<FormatValue> score = {1.5};
    EXPECT_EQ(CompositeFormat("X{0:F1}", score).text, "X1.5");
    // Doubled braces stand for literal ones, so the first {0} is not filled.
    EXPECT_EQ(CompositeFormat("{{0}} {0}", score).text, "{0} 1.5");
    const std::vector<FormatValue> text = {std::string("ab")};
    // A positive width pads on the left and a negative one on the right: "ab" in five columns gets
    // three spaces. One argument may be used more than once.
    EXPECT_EQ(CompositeFormat("[{0,5}|{0,-5}]", text).text, "[   ab|ab   ]");
    EXPECT_EQ(CompositeFormat("{0:N0} gold", std::vector<FormatValue>{int64_t{1234567}}).text,
              "1,234,567 gold");
}

TEST(CompositeFormatTest, ReportsMalformedFormats) {
    // With a single argument only index 0 exists, which makes "{1}" an error.
    const std::vector<FormatValue> one = {int64_t{1}};
    for (const char* bad : {"{1}", "a}b", "{0", "{", "{x}", "{0,}", "{0:D2"}) {
        const auto result = CompositeFormat(bad, one);
        EXPECT_FALSE(result.Ok()) << bad;
        EXPECT_EQ(result.error, FormatErrorKind::Format) << bad;
        EXPECT_FALSE(result.message.empty());
    }
    // This string is well formed; the error comes from the argument, as 2.5 cannot take D2, and is
    // reported with the same kind as bad syntax.
    const auto mismatch = CompositeFormat("{0:D2}", std::vector<FormatValue>{2.5});
    EXPECT_EQ(mismatch.error, FormatErrorKind::Format);
}

}  // namespace
