/*
 * Checks how CsvReader turns a text or a file into a header and rows, walks over the rows and
 * converts single cells. A successful read leaves the cursor on the first row, so the tests read
 * fields at once and call Next only for later rows. The conversions are static and need no reader:
 * they are tried on plain texts, where a refused one gives zero or false and a log line. LogLines
 * takes over the shared logger while it lives, so it has to exist before the call whose lines are
 * checked.
 */
#include "data/CsvReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "LogLines.h"
#include "support/TempDir.h"

namespace {

// Collects the current row for comparison as a whole. Empty fields at the end are cut off, so a
// row written with trailing separators looks the same as one without; tests about empty fields
// read them by index instead.
std::vector<std::string> Row(const CsvReader& cr) {
    std::vector<std::string> fields;
    // Past the row's end the reader gives empty texts; stop at the header's width plus a margin.
    for (int i = 0; i < 8; ++i) fields.emplace_back(cr[i]);
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    return fields;
}

TEST(CsvReader, HeaderOnlyText) {
    CsvReader cr;
    ASSERT_TRUE(cr.ReadFromText("Level,Lines\n"));
    EXPECT_EQ(cr.Count(), 0);
    EXPECT_EQ(cr.ColumnCount(), 2);
    EXPECT_FALSE(cr.Next());
    // The index is 0 here as it is on a first row, so only Count or a refused Next tells that
    // there is nothing to read.
    EXPECT_EQ(cr.CurrentIndex(), 0);
    EXPECT_EQ(cr.GetColumnName(1), "Lines");
    // There is no current row to read.
    EXPECT_THROW((void)cr[0], std::out_of_range);
    EXPECT_THROW((void)cr["Level"], std::out_of_range);
}

TEST(CsvReader, EmptyTextHasNoHeaderAndNoRows) {
    CsvReader cr;
    LogLines log;
    // An empty text is a successful read, unlike the absent text of the next test, which is
    // refused and logged.
    EXPECT_TRUE(cr.ReadFromText(""));
    EXPECT_EQ(cr.Count(), 0);
    // Without a header the column count throws, while the lookups by index and by name answer with
    // an empty text and -1.
    EXPECT_THROW((void)cr.ColumnCount(), std::out_of_range);
    EXPECT_EQ(cr.GetColumnName(0), "");
    EXPECT_EQ(cr.GetColumnIndex("a"), -1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(CsvReader, MissingTextIsRefusedWithALogLine) {
    CsvReader cr;
    LogLines log;
    EXPECT_FALSE(cr.ReadFromText(std::nullopt));
    ASSERT_EQ(log.Lines().size(), 1u);
    // Nothing stands between "text: " and the comma because there was no text to quote.
    EXPECT_NE(log.Lines()[0].find("[Err!] CsvReader.ReadFromText() text: , \nexception msg:"),
              std::string::npos);
}

TEST(CsvReader, SkipsBlankAndCommentLinesButKeepsInlineSlashes) {
    CsvReader cr;
    // Slashes make a comment only when nothing but blanks comes before them. After "a,b" they are
    // part of the field, so one row is left.
    ASSERT_TRUE(cr.ReadFromText("h1,h2\n// note\n   // note\n   \n\t\na,b // c\r\n\xE3\x80\x80\n",
                                CsvReader::CSO_Comma));
    ASSERT_EQ(cr.Count(), 1);
    EXPECT_EQ(Row(cr), (std::vector<std::string>{"a", "b // c"}));
}

TEST(CsvReader, KeptLinesKeepTheirBlanks) {
    CsvReader cr;
    // Blanks are passed over only to decide whether a line is skipped; header names and fields
    // keep theirs.
    ASSERT_TRUE(cr.ReadFromText(" Level ,x\n 1 , 2 \n"));
    EXPECT_EQ(cr.GetColumnName(0), " Level ");
    EXPECT_EQ(Row(cr), (std::vector<std::string>{" 1 ", " 2 "}));
}

TEST(CsvReader, LineEndings) {
    CsvReader cr;
    // CRLF and LF end lines; a lone carriage return stays inside its line.
    ASSERT_TRUE(cr.ReadFromText("h\r\na\rb\nc\r\n"));
    // Two rows and not three: "a\rb" is one line here. ReadFromFile splits such a line, as a later
    // test shows.
    ASSERT_EQ(cr.Count(), 2);
    EXPECT_EQ(cr[0], "a\rb");
    cr.Next();
    EXPECT_EQ(cr[0], "c");
}

TEST(CsvReader, ByteOrderMarkDoesNotBecomePartOfTheFirstColumn) {
    CsvReader cr;
    ASSERT_TRUE(
        cr.ReadFromText("\xEF\xBB\xBF"
                        "Level\tLines\n1\t10\n"));
    // Were the mark kept, the first name would begin with its three bytes and this lookup would
    // give -1.
    EXPECT_EQ(cr.GetColumnIndex("level"), 0);
    EXPECT_EQ(cr["Level"], "1");
}

// One way to split the line "a\tb,c" and the fields it must give.
struct SeparatorCase {
    CsvReader::ColumnSeparatorOption cso;
    std::vector<std::string> fields;
};

class CsvReaderSeparators : public testing::TestWithParam<SeparatorCase> {};

TEST_P(CsvReaderSeparators, SplitLine) {
    CsvReader cr;
    // The header has one column and the row up to three fields; fields beyond the header can still
    // be read by index.
    ASSERT_TRUE(cr.ReadFromText("header\na\tb,c\n", GetParam().cso));
    EXPECT_EQ(Row(cr), GetParam().fields);
}

// The default splits at tabs and commas alike, while the other two options leave the other
// character inside the field.
INSTANTIATE_TEST_SUITE_P(Options, CsvReaderSeparators,
                         testing::Values(SeparatorCase{CsvReader::CSO_Default, {"a", "b", "c"}},
                                         SeparatorCase{CsvReader::CSO_Tab, {"a", "b,c"}},
                                         SeparatorCase{CsvReader::CSO_Comma, {"a\tb", "c"}}));

TEST(CsvReader, EmptyFieldsAndShortRows) {
    CsvReader cr;
    ASSERT_TRUE(cr.ReadFromText("a,b,c\nx,,y\nonly\n"));
    EXPECT_EQ(cr[0], "x");
    EXPECT_EQ(cr[1], "");
    EXPECT_EQ(cr[2], "y");
    // On an existing row, an index past the end or below zero gives an empty text; only a reader
    // without rows throws.
    EXPECT_EQ(cr[3], "");
    EXPECT_EQ(cr[-1], "");
    ASSERT_TRUE(cr.Next());
    EXPECT_EQ(cr["a"], "only");
    // The header knows "c" but the row has one field, so the answer is empty, the same as for an
    // unknown name.
    EXPECT_EQ(cr["c"], "");
    EXPECT_EQ(cr["nope"], "");
    EXPECT_EQ(cr[""], "");
}

TEST(CsvReader, ColumnLookupIgnoresLetterCaseButNotBlanks) {
    CsvReader cr;
    // The first two names differ only by a leading blank, so the lookup must tell them apart while
    // ignoring letter case.
    ASSERT_TRUE(cr.ReadFromText("Level, Level,\"Name\"\n1,2,3\n"));
    EXPECT_EQ(cr.GetColumnIndex("level"), 0);
    EXPECT_EQ(cr.GetColumnIndex("LEVEL"), 0);
    EXPECT_EQ(cr.GetColumnIndex(" level"), 1);
    EXPECT_EQ(cr.GetColumnIndex("Name"), -1);  // header cells keep their quotes
    EXPECT_EQ(cr.GetColumnIndex("\"name\""), 2);
    EXPECT_EQ(cr.GetColumnIndex(""), -1);
    EXPECT_EQ(cr.GetColumnName(3), "");
    EXPECT_EQ(cr.GetColumnName(-1), "");
}

struct QuoteCase {
    std::string written;
    std::string read;
};

class CsvReaderQuotes : public testing::TestWithParam<QuoteCase> {};

TEST_P(CsvReaderQuotes, CleanUp) {
    CsvReader cr;
    ASSERT_TRUE(cr.ReadFromText("h\n" + GetParam().written + "\n", CsvReader::CSO_Tab));
    EXPECT_EQ(cr[0], GetParam().read);
}

// Doubled quotes become one and single ones vanish, also inside a field: a"b gives ab. In a field
// with a quote, "@@@@" is read as a quote too, so @@@@" gives one quote; in a field without quotes
// it stays as written.
INSTANTIATE_TEST_SUITE_P(Fields, CsvReaderQuotes,
                         testing::Values(QuoteCase{"\"Say \"\"hi\"\"\"", "Say \"hi\""},
                                         QuoteCase{"\"plain\"", "plain"}, QuoteCase{"a\"b", "ab"},
                                         QuoteCase{"\"\"", "\""}, QuoteCase{"@@@@\"", "\""},
                                         QuoteCase{"no quotes @@@@", "no quotes @@@@"}));

TEST(CsvReader, QuotesDoNotProtectSeparators) {
    CsvReader cr;
    ASSERT_TRUE(cr.ReadFromText("h\n\"a,b\"\n", CsvReader::CSO_Comma));
    // The line is split first into "a and b", and the cleaning then drops the single quote of each
    // part.
    EXPECT_EQ(Row(cr), (std::vector<std::string>{"a", "b"}));
}

TEST(CsvReader, SecondTextAppendsReplacesHeaderAndKeepsEarlierQuotes) {
    CsvReader cr;
    ASSERT_TRUE(cr.ReadFromText("h1\n\"Say \"\"hi\"\"\"\n", CsvReader::CSO_Tab));
    // A second read adds its rows behind the old ones but puts its own header in place of the
    // first.
    ASSERT_TRUE(cr.ReadFromText("h2\nsecond\n", CsvReader::CSO_Tab));
    EXPECT_EQ(cr.Count(), 2);
    EXPECT_EQ(cr.GetColumnName(0), "h2");
    EXPECT_EQ(cr.CurrentIndex(), 0);
    // The first row was cleaned when it was read. Cleaning it again would remove the quotes that
    // belong to it and leave Say hi.
    EXPECT_EQ(cr[0], "Say \"hi\"");
    cr.Clear();
    EXPECT_EQ(cr.Count(), 0);
    // Clear drops the header along with the rows, so the reader is back to its state before any
    // read.
    EXPECT_THROW((void)cr.ColumnCount(), std::out_of_range);
}

TEST(CsvReader, Cursor) {
    CsvReader cr;
    ASSERT_TRUE(cr.ReadFromText("h\n1\n2\n3\n"));
    EXPECT_FALSE(cr.Prev());
    EXPECT_TRUE(cr.Next());
    EXPECT_TRUE(cr.Next());
    // A refused move leaves the cursor where it is: still on the last row, index 2.
    EXPECT_FALSE(cr.Next());
    EXPECT_EQ(cr.CurrentIndex(), 2);
    EXPECT_EQ(cr[0], "3");
    EXPECT_TRUE(cr.Prev());
    EXPECT_EQ(cr[0], "2");
    cr.Front();
    EXPECT_EQ(cr[0], "1");

    CsvReader one;
    ASSERT_TRUE(one.ReadFromText("h\nonly\n"));
    EXPECT_FALSE(one.Next());
    EXPECT_EQ(one.CurrentIndex(), 0);

    // A reader that never read anything refuses both moves instead of throwing.
    CsvReader empty;
    EXPECT_FALSE(empty.Next());
    EXPECT_FALSE(empty.Prev());
}

TEST(CsvReader, ReadFromFileEndsLinesAtCarriageReturnsToo) {
    const testsupport::TempDir dir;
    const std::filesystem::path path = dir / "table.tsv";
    {
        std::ofstream out(path, std::ios::binary);
        // Mixes all the line ends: a lone return, return with newline and a lone newline. The
        // comment and the blank line drop out and the last line needs no end, which leaves alpha,
        // beta and gamma.
        out << "\xEF\xBB\xBF"
               "Key\tValue\r// comment\r\nalpha\t1\rbeta\t2\n\ngamma\t3";
    }
    CsvReader cr;
    ASSERT_TRUE(cr.ReadFromFile(path.string(), CsvReader::CSO_Tab));
    ASSERT_EQ(cr.Count(), 3);
    EXPECT_EQ(cr["key"], "alpha");
    cr.Next();
    cr.Next();
    EXPECT_EQ(cr["Value"], "3");
}

TEST(CsvReader, ReadFromFileOfAMissingFileLogsAndKeepsTheReader) {
    CsvReader cr;
    ASSERT_TRUE(cr.ReadFromText("h\nkept\n"));
    LogLines log;
    EXPECT_FALSE(cr.ReadFromFile("/nonexistent/folder/table.tsv"));
    // A folder is no readable table either; it is refused with a line of its own, the second of
    // the two counted below.
    EXPECT_FALSE(cr.ReadFromFile(std::filesystem::temp_directory_path().string()));
    EXPECT_EQ(log.CountContaining(
                  "[Err!] CsvReader.ReadFromFile() filename:/nonexistent/folder/table.tsv, exception msg:"),
              1);
    EXPECT_EQ(log.Lines().size(), 2u);
    // The row from the earlier text is still there: a failed read does not empty the reader.
    EXPECT_EQ(cr.Count(), 1);
}

TEST(CsvReader, PrintAll) {
    CsvReader cr;
    ASSERT_TRUE(cr.ReadFromText("a,b\n1,2\n3\n"));
    testing::internal::CaptureStdout();
    cr.PrintAll();
    // A comma follows each cell, the last one too, and the short row prints only the cell it has.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Columns:\na,b,\n1,2,\n3,\n");
}

// Conversions -----------------------------------------------------------------------------------

struct IntCase {
    std::string text;
    int value;
    std::string error;  // expected message, empty for none
};

class CsvReaderToInt32 : public testing::TestWithParam<IntCase> {};

TEST_P(CsvReaderToInt32, Converts) {
    LogLines log;
    EXPECT_EQ(CsvReader::ToInt32(GetParam().text), GetParam().value);
    if (GetParam().error.empty()) {
        EXPECT_TRUE(log.Lines().empty()) << log.All();
    } else {
        // A failed conversion reports once, and the value checked above is then 0.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Has("Err!", GetParam().error)) << log.All();
    }
}

// Both ends of the 32-bit range are accepted, and one above the top is refused with a message of
// its own. An empty text is 0 without a complaint. The lowest value is written as -2147483647 - 1
// because 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderToInt32,
    testing::Values(
        IntCase{"12", 12, ""}, IntCase{" -7 ", -7, ""}, IntCase{"+5", 5, ""}, IntCase{"", 0, ""},
        IntCase{"2147483647", 2147483647, ""}, IntCase{"-2147483648", -2147483647 - 1, ""},
        IntCase{"1.5", 0, "ErrorInput string was not in a correct format., Convert To Int32 string1.5"},
        IntCase{"abc", 0, "ErrorInput string was not in a correct format., Convert To Int32 stringabc"},
        IntCase{"-", 0, "ErrorInput string was not in a correct format., Convert To Int32 string-"},
        IntCase{"2147483648", 0,
                "ErrorValue was either too large or too small for an Int32., Convert To Int32 "
                "string2147483648"}));

struct FloatCase {
    std::string text;
    float value;
    bool error;
};

class CsvReaderToSingle : public testing::TestWithParam<FloatCase> {};

TEST_P(CsvReaderToSingle, Converts) {
    LogLines log;
    EXPECT_FLOAT_EQ(CsvReader::ToSingle(GetParam().text), GetParam().value);
    EXPECT_EQ(log.CountContaining("[Err!] Error"), GetParam().error ? 1 : 0) << log.All();
    if (GetParam().error) {
        EXPECT_EQ(log.CountContaining(", Convert To float string" + GetParam().text + "\n"), 1);
    }
}

// Too large and too small are treated differently: 1e99 is refused and logged, while 1e-50 is a
// valid number that rounds to zero. A comma is no decimal point, so "1,5" fails. EXPECT_FLOAT_EQ
// holds -0.0 equal to 0.0, so the sign of a zero is not checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReaderToSingle,
    testing::Values(FloatCase{"0.25", 0.25f, false}, FloatCase{" -1.5 ", -1.5f, false},
                    FloatCase{"+2", 2.0f, false}, FloatCase{"1e3", 1000.0f, false},
                    FloatCase{".5", 0.5f, false}, FloatCase{"3.", 3.0f, false}, FloatCase{"", 0.0f, false},
                    FloatCase{"1,5", 0.0f, true}, FloatCase{"fast", 0.0f, true}, FloatCase{"inf", 0.0f, true},
                    FloatCase{"1e", 0.0f, true}, FloatCase{"1e99", 0.0f, true},
                    // Decimals that round to zero are valid numbers.
                    FloatCase{"1e-50", 0.0f, false}, FloatCase{"-1e-50", -0.0f, false},
                    FloatCase{"0.000000000000000000000000000000000000000000000001", 0.0f, false},
                    FloatCase{"1e-99999", 0.0f, false}, FloatCase{"-1e99", 0.0f, true},
                    FloatCase{"1e99999", 0.0f, true}));

TEST(CsvReaderToBoolean, Converts) {
    LogLines log;
    EXPECT_TRUE(CsvReader::ToBoolean("TRUE"));
    EXPECT_TRUE(CsvReader::ToBoolean(" true "));
    EXPECT_FALSE(CsvReader::ToBoolean("False"));
    EXPECT_FALSE(CsvReader::ToBoolean(""));
    // Has to come before the refused "1" below, since the log keeps collecting.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(CsvReader::ToBoolean("1"));
    EXPECT_TRUE(
        log.Has("Err!", "ErrorString '1' was not recognized as a valid Boolean., Convert To boolean string1"))
        << log.All();
}

TEST(CsvReaderToIntN, Pairs) {
    LogLines log;
    IntTwo two;
    EXPECT_TRUE(CsvReader::ToIntN("3:4", two));
    EXPECT_EQ(two.x, 3);
    EXPECT_EQ(two.y, 4);
    EXPECT_TRUE(CsvReader::ToIntN("5:6:7", two));  // extra parts are ignored
    EXPECT_EQ(two.y, 6);
    // Too few parts give false without a log line; only a part that is no number is reported.
    EXPECT_FALSE(CsvReader::ToIntN("3", two));
    EXPECT_FALSE(CsvReader::ToIntN("", two));
    EXPECT_TRUE(log.Lines().empty());

    // Reset so that the 3 found below can only come from the failed call.
    two = IntTwo(0, 0);
    EXPECT_FALSE(CsvReader::ToIntN("3:x", two));
    EXPECT_EQ(two.x, 3);  // the earlier component keeps its new value
    EXPECT_EQ(two.y, 0);
    EXPECT_TRUE(
        log.Has("Err!", "Error: Input string was not in a correct format., Convert To IntTwo string: 3:x"))
        << log.All();

    IntThree three;
    EXPECT_TRUE(CsvReader::ToIntN("1;2;3", three, ";"));
    EXPECT_EQ(three.z, 3);
    EXPECT_FALSE(CsvReader::ToIntN("1:2", three));
    // The parts are "1", "" and "3", enough in number, but the empty one is an error here although
    // ToInt32 takes an empty text as 0.
    EXPECT_FALSE(CsvReader::ToIntN("1::3", three));  // an empty part counts and fails
    EXPECT_TRUE(log.Has(
        "Err!", "Error: Input string was not in a correct format., Convert To IntThree string: 1::3"));
    CsvReader::FillZero(three);
    EXPECT_EQ(three.x + three.y + three.z, 0);
}

TEST(CsvReaderToFloatN, Groups) {
    LogLines log;
    FloatTwo two;
    EXPECT_TRUE(CsvReader::ToFloatN("0.5: -2", two));
    EXPECT_FLOAT_EQ(two.x, 0.5f);
    EXPECT_FLOAT_EQ(two.y, -2.0f);
    FloatThree three;
    // The separator text is a set of characters: "1|2,3" is split at the bar and at the comma.
    EXPECT_TRUE(CsvReader::ToFloatN("1|2,3", three, "|,"));
    EXPECT_FLOAT_EQ(three.z, 3.0f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(CsvReader::ToFloatN("1:2:z", three));
    EXPECT_FLOAT_EQ(three.y, 2.0f);
    EXPECT_TRUE(log.Has(
        "Err!", "Error: Input string was not in a correct format., Convert To FloatThree string1:2:z"));
    EXPECT_FALSE(CsvReader::ToFloatN("a:1", two));
    EXPECT_TRUE(
        log.Has("Err!", "Error: Input string was not in a correct format., Convert To FloatTwo stringa:1"));
    CsvReader::FillZero(two);
    EXPECT_FLOAT_EQ(two.x, 0.0f);
}

}  // namespace
