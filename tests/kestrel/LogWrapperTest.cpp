/*
 * Checks the logger through an external log function that collects its lines: which message types
 * each level lets through, and how a line is built from stamp, tag and message. Most tests use a
 * logger of their own, so a level set in one does not carry over to another.
 */
#include "kestrel/util/LogWrapper.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

struct LevelCase {
    int level;
    // A plain int, so that a value without a named type, such as 2, can be tested as well.
    int type;
    bool passes;
};

class LogWrapperLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(LogWrapperLevel, FiltersByMask) {
    LogWrapper logger;
    std::string got;
    logger.SetExtLogFunc([&](const std::string& line) { got += line; });
    logger.SetLevel(static_cast<LogLevel>(GetParam().level));
    logger.Logging(GetParam().type, "file loaded");
    // A filtered message never reaches the function, so got stays empty.
    EXPECT_EQ(!got.empty(), GetParam().passes);
}

// LL_WarningErrorMust, for example, stops Info but passes Warning; LL_Nothing stops even Must, and
// LL_All passes the unnamed type 2.
INSTANTIATE_TEST_SUITE_P(Masks, LogWrapperLevel,
                         testing::Values(LevelCase{LL_ErrorMust, LT_Warning, false},
                                         LevelCase{LL_ErrorMust, LT_Must, true},
                                         LevelCase{LL_ErrorMust, LT_Error, true},
                                         LevelCase{LL_WarningErrorMust, LT_Info, false},
                                         LevelCase{LL_WarningErrorMust, LT_Warning, true},
                                         LevelCase{LL_Nothing, LT_Must, false}, LevelCase{LL_All, 2, true}));

TEST(LogWrapper, LineHasStampTagMessageAndLineFeed) {
    LogWrapper logger;
    std::string got;
    logger.SetExtLogFunc([&](const std::string& line) { got = line; });
    logger.SetLevel(LL_ErrorMust);
    logger.Logging(LT_Must, "file loaded");
    // The stamp comes from the clock, so only its shape is matched; FormatLine takes a fixed stamp
    // and can be compared exactly.
    EXPECT_TRUE(
        std::regex_match(got, std::regex(R"(\[\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\]\[Impt\] file loaded\n)")))
        << got;
    EXPECT_EQ(LogWrapper::FormatLine("03-07 14:05:09.042", LT_Must, "file loaded"),
              "[03-07 14:05:09.042][Impt] file loaded\n");
}

TEST(LogWrapper, Tags) {
    EXPECT_STREQ(LogWrapper::LogTypeToString(LT_Info), "Info");
    EXPECT_STREQ(LogWrapper::LogTypeToString(LT_Warning), "Warn");
    EXPECT_STREQ(LogWrapper::LogTypeToString(LT_Error), "Err!");
    EXPECT_STREQ(LogWrapper::LogTypeToString(LT_Must), "Impt");
    // A type without a tag of its own still gets a four-character one.
    EXPECT_STREQ(LogWrapper::LogTypeToString(2), "UnDe");
}

TEST(LogWrapper, InstanceIsOneObject) {
    EXPECT_EQ(&LogWrapper::Instance(), &LogWrapper::Instance());
}

}  // namespace
