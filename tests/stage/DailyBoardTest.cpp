// The daily board: its seed is the UTC date's alone, so its rings are the same on every machine
// (the numbers below are what every build must draw, the browser's included), and its dates count
// days across months and years.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/DailyBoard.h"

TEST(DailyBoard, ADatesFirstFiftyRingsAreFixedAndAnotherDateDiffers) {
    const std::vector<int> rings = DailyBoard::FirstRings("2027-01-05", 50, 4);
    ASSERT_EQ(rings.size(), 50u);
    std::string text;
    for (int r : rings) text += static_cast<char>('0' + r);
    // Written down once from this code: a change here changes every player's daily board.
    EXPECT_EQ(text, "00330110300113323203032220012232121120012323103001");
    EXPECT_EQ(DailyBoard::FirstRings("2027-01-05", 50, 4), rings) << "the same date, the same board";
    EXPECT_NE(DailyBoard::FirstRings("2027-01-06", 50, 4), rings);
    EXPECT_NE(DailyBoard::Seed("2027-01-05"), DailyBoard::Seed("2027-01-06"));
}

TEST(DailyBoard, DatesAndTheDaysBetweenThem) {
    struct Case {
        int64_t seconds;
        const char* date;
    };
    for (const Case& c : {Case{0, "1970-01-01"}, Case{1799107200, "2027-01-05"},
                          Case{951782400, "2000-02-29"}, Case{1799107199, "2027-01-04"}}) {
        EXPECT_EQ(DailyBoard::DateOf(c.seconds), c.date) << c.seconds;
    }
    EXPECT_EQ(DailyBoard::DaysBetween("2026-12-31", "2027-01-01"), 1);
    EXPECT_EQ(DailyBoard::DaysBetween("2024-02-28", "2024-03-01"), 2);
    EXPECT_EQ(DailyBoard::DaysBetween("2027-01-05", "2027-01-05"), 0);
    EXPECT_GT(DailyBoard::DaysBetween("garbage", "2027-01-05"), 1000);
}
