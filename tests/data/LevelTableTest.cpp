/*
 * Checks how level rows are grouped by difficulty and how a level number is turned into a row.
 * Most tests build a small tab-separated text, load it through the shared helper and then inspect
 * the groups, the lookup result and the captured log lines. Lookup through the table clamps the
 * number to the levels present, while lookup through a group is exact. The later tests use a
 * fixture with thirty Easy levels and a Normal group that has a hole in it, and the last two pin
 * down the effects of row order and of a second load.
 */
#include "data/LevelTable.h"

#include <gtest/gtest.h>

#include <string>

#include "LoadText.h"
#include "LogLines.h"

namespace {

constexpr const char* kHeader =
    "Difficulty\tLevel\tLines\tBucketCount\tBucketCapacity\tTorusKinds\tSpecialTorusPct\txSpeed\txScore\tScor"
    "ePerTorus\t"
    "GoldTorusGenDelay\n";

// Puts the header first and ends each row with a newline. Rows may have fewer cells than the
// header, which several tests use to stay short.
std::string Rows(std::initializer_list<std::string> rows) {
    std::string text = kHeader;
    for (const std::string& r : rows) text += r + "\n";
    return text;
}

TEST(LevelTable, GroupsByDifficultySkipsUnknownNamesAndLogsTheSummary) {
    LevelTable table;
    LogLines log;
    ASSERT_TRUE(LoadText(
        table,
        Rows({"Easy\t1\t10\t3\t9\t2\t5\t0.8\t1.0\t10\t40", "Easy\t2\t12\t3\t9\t3\t5\t0.9\t1.1\t10\t40",
              "Hard\t1\t20\t5\t10\t4\t8\t1.5\t2.0\t20\t25", "Foo\t1\t1\t1\t1\t1\t1\t1\t1\t1\t1"}),
        "LevelTbl"));
    // The "Foo" row is read but not kept, hence 3 of 4. The single log line shows that an unknown
    // difficulty is skipped without a message of its own.
    EXPECT_TRUE(log.Has("Impt", "file:LevelTbl, lines:3/4, success")) << log.All();
    EXPECT_EQ(log.Lines().size(), 1u);

    // A group exists only for a difficulty that has rows, so Normal is absent and Hard sits at
    // index 1.
    ASSERT_EQ(table.levelGroupList_.size(), 2u);
    EXPECT_EQ(table.levelGroupList_[0].lvDifficulty_, LevelDifficulty::Easy);
    EXPECT_EQ(table.levelGroupList_[0].levelList_.size(), 2u);
    EXPECT_EQ(table.levelGroupList_[1].lvDifficulty_, LevelDifficulty::Hard);
    EXPECT_EQ(table.levelGroupList_[1].levelList_.size(), 1u);

    const LevelData* hard = table.GetLevelData(LevelDifficulty::Hard, 1);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->lines_, 20);
    EXPECT_EQ(hard->bucketCount_, 5);
    EXPECT_EQ(hard->bucketCapacity_, 10);
    EXPECT_EQ(hard->torusKinds_, 4);
    EXPECT_EQ(hard->specialTorusPct_, 8);
    EXPECT_FLOAT_EQ(hard->xSpeed_, 1.5f);
    EXPECT_FLOAT_EQ(hard->xScore_, 2.0f);
    EXPECT_EQ(hard->scorePerTorus_, 20);
    EXPECT_FLOAT_EQ(hard->goldTorusGenDelay_, 25.0f);
}

TEST(LevelTable, DifficultyNamesAreCaseSensitiveAndNoneIsSkipped) {
    LevelTable table;
    LogLines log;
    // "easy" fails on its case, and "None" is skipped although the enum has that value, so one row
    // of three remains.
    ASSERT_TRUE(LoadText(table, Rows({"easy\t1", "None\t1", "Normal\t1"}), "LevelTbl"));
    EXPECT_TRUE(log.Has("Impt", "file:LevelTbl, lines:1/3, success")) << log.All();
    EXPECT_EQ(table.levelGroupList_.size(), 1u);
    // Hard has no rows here and still resolves, so name lookup does not depend on the groups.
    EXPECT_EQ(table.GetLevelDifficulty("Hard"), LevelDifficulty::Hard);
    EXPECT_EQ(table.GetLevelDifficulty("HARD"), LevelDifficulty::None);
}

TEST(LevelTable, BadCellsGiveZeroAndTheTableGoesOn) {
    LevelTable table;
    LogLines log;
    // The first row has two unreadable cells and the second stops after its third. Both rows are
    // kept, so the summary still says 2/2.
    ASSERT_TRUE(LoadText(table, Rows({"Easy\t1\tten\t3\t9\t2\t5\tfast", "Easy\t2\t12"}), "LevelTbl"));
    EXPECT_TRUE(
        log.Has("Err!", "ErrorInput string was not in a correct format., Convert To Int32 stringten"));
    EXPECT_TRUE(
        log.Has("Err!", "ErrorInput string was not in a correct format., Convert To float stringfast"));
    EXPECT_TRUE(log.Has("Impt", "file:LevelTbl, lines:2/2, success"));
    const LevelData* first = table.GetLevelData(LevelDifficulty::Easy, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lines_, 0);
    EXPECT_FLOAT_EQ(first->xSpeed_, 0.0f);
    // The cell after the bad one is still read from its own column.
    EXPECT_EQ(first->bucketCount_, 3);
    // Columns the short row lacks read as zero.
    EXPECT_EQ(table.GetLevelData(LevelDifficulty::Easy, 2)->goldTorusGenDelay_, 0.0f);
}

TEST(LevelTable, EmptyReaderFailsWithoutASummary) {
    LevelTable table;
    LogLines log;
    // A header without rows makes the load fail, and the game's log stays empty.
    EXPECT_FALSE(LoadText(table, kHeader, "LevelTbl"));
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    EXPECT_EQ(table.lvDifficultyDic_.size(), 4u);  // the name map is filled even so
}

// Easy has levels 1 to 30 with ten times the level as lines, so level 12 has 120. Normal has 1, 2
// and 4, leaving 3 as a hole.
class LevelTableLookup : public testing::Test {
  protected:
    void SetUp() override {
        std::string text = kHeader;
        for (int level = 1; level <= 30; ++level)
            text += "Easy\t" + std::to_string(level) + "\t" + std::to_string(level * 10) + "\n";
        text += "Normal\t1\t5\nNormal\t2\t6\nNormal\t4\t8\n";
        // Swallows the load summary and lets go of the logger when SetUp returns, so a test that
        // starts its own capture begins with no lines.
        LogLines quiet;
        ASSERT_TRUE(LoadText(table_, text, "LevelTbl"));
    }
    LevelTable table_;
};

struct ClampCase {
    int asked;
    int given;
};

class LevelTableClamp : public LevelTableLookup, public testing::WithParamInterface<ClampCase> {};

TEST_P(LevelTableClamp, Clamps) {
    const LevelData* data = table_.GetLevelData(LevelDifficulty::Easy, GetParam().asked);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->level_, GetParam().given);
}

// Numbers below the first level give level 1 and numbers above the last give level 30; those
// between come back unchanged.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTableClamp,
                         testing::Values(ClampCase{0, 1}, ClampCase{-3, 1}, ClampCase{1, 1},
                                         ClampCase{17, 17}, ClampCase{30, 30}, ClampCase{31, 30},
                                         ClampCase{1000, 30}));

TEST_F(LevelTableLookup, GapInTheTableGivesNull) {
    LogLines log;
    // Level 3 lies within 1 to 4, so clamping leaves it alone and no row matches: the result is
    // null, with nothing logged. Level 9 is clamped to 4, which exists.
    EXPECT_EQ(table_.GetLevelData(LevelDifficulty::Normal, 3), nullptr);
    EXPECT_EQ(table_.GetLevelData(LevelDifficulty::Normal, 9)->level_, 4);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelTableLookup, DifficultyWithoutRowsLogsItsName) {
    LogLines log;
    EXPECT_EQ(table_.GetLevelData(LevelDifficulty::Hard, 1), nullptr);
    EXPECT_EQ(table_.GetLevelData(LevelDifficulty::None, 1), nullptr);
    // Each failed lookup writes one line naming the difficulty, unlike a hole within a group,
    // which stays silent.
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Has("Err!", "GetLevelData() LevelGroup is null, Hard"));
    EXPECT_TRUE(log.Has("Err!", "GetLevelData() LevelGroup is null, None"));
}

TEST_F(LevelTableLookup, GroupLookupDoesNotClamp) {
    const LevelGroup* easy = table_.GetLevelGroup(LevelDifficulty::Easy);
    ASSERT_NE(easy, nullptr);
    // Level 31 would become 30 through the table; the group itself answers null, so its callers
    // must check.
    EXPECT_EQ(easy->GetLevelData(31), nullptr);
    EXPECT_EQ(easy->GetLevelData(0), nullptr);
    EXPECT_EQ(easy->GetLevelData(12)->lines_, 120);
}

TEST(LevelTable, LastRowInTableOrderDecidesTheClamp) {
    LevelTable table;
    LogLines quiet;
    ASSERT_TRUE(LoadText(table, Rows({"Easy\t1\t10", "Easy\t3\t30", "Easy\t2\t20"}), "LevelTbl"));
    // The upper limit is the level of the last row, here 2, not the highest level. Asking for 3
    // therefore gives 2 although a row for 3 exists, so rows must be in rising order for every
    // level to be reachable.
    EXPECT_EQ(table.GetLevelData(LevelDifficulty::Easy, 3)->level_, 2);
    EXPECT_EQ(table.GetLevelData(LevelDifficulty::Easy, 2)->lines_, 20);
}

TEST(LevelTable, RowsStayInPlaceWhenMoreAreLoaded) {
    LevelTable table;
    LogLines quiet;
    ASSERT_TRUE(LoadText(table, Rows({"Easy\t1\t10"}), "LevelTbl"));
    // This pointer is held across the second load, which adds 199 rows to the same group. Storage
    // that moved its elements while growing would leave it dangling.
    const LevelData* first = table.GetLevelData(LevelDifficulty::Easy, 1);
    std::string more = kHeader;
    for (int level = 2; level <= 200; ++level) more += "Easy\t" + std::to_string(level) + "\t1\n";
    ASSERT_TRUE(LoadText(table, more, "LevelTbl"));
    // The same address also shows that a second load adds to the table rather than replacing it.
    EXPECT_EQ(table.GetLevelData(LevelDifficulty::Easy, 1), first);
    EXPECT_EQ(first->lines_, 10);
}

}  // namespace
