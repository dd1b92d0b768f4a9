// The stage's fixed numbers, the column formulas, the ring records and the small score records.

#include <gtest/gtest.h>

#include <cmath>

#include "data/ItemData.h"
#include "stage/Combo.h"
#include "stage/GameStageManager.h"
#include "stage/PassiveSkillManager.h"
#include "stage/StageConstants.h"
#include "stage/StageResultData.h"
#include "stage/Torus.h"

namespace {

const StageConstants& CD() {
    return GameStageManager::ConstDefine;
}

// Pins the values exactly. Comparing floats with EXPECT_EQ works here because each constant is
// expected to hold the very same float literal.
TEST(ConstDefine, FixedNumbers) {
    EXPECT_EQ(CD().updateTime, 0.05f);
    EXPECT_EQ(CD().torusKinds, 10);
    EXPECT_EQ(CD().specialTorusId, 100);
    EXPECT_EQ(CD().torusHeight, 0.4f);
    EXPECT_EQ(CD().torusWaitTick, 0.5f);
    EXPECT_EQ(CD().scoreDouble, 1000);
    EXPECT_EQ(CD().scoreTriple, 10000);
    EXPECT_EQ(CD().scoreQuater, 50000);
    EXPECT_EQ(CD().moverDefaultCapacity, 6);
    EXPECT_EQ(CD().continueCost, 200);
    EXPECT_EQ(CD().continueMax, 1);
    EXPECT_EQ(CD().gainGoldByTorus, 2);
    EXPECT_EQ(CD().fxPosZAddScore, 0.0f);
}

TEST(ConstDefine, BucketBaseIsEvaluatedInSinglePrecision) {
    // The terms are grouped as the formula must group them: 6 * 0.4 = 2.4, then -4 + 2.4 = -1.6,
    // then +0.1 = -1.5. Another order, or doubles, could differ in the last bit and fail the exact
    // check; the second check allows for rounding.
    const float expected = 0.1f + (-4.0f + 6.0f * 0.4f);
    EXPECT_EQ(CD().bucketPosY(), expected);
    EXPECT_NEAR(CD().bucketPosY(), -1.5f, 1e-6f);
}

// Columns are 0.9 apart. Odd indices go to the right and even ones to the left, so 3 is at 1.8 and
// 4 at -1.8.
TEST(ConstDefine, BucketPositionsAlternateFromTheMiddle) {
    const float expected[] = {0.0f, 0.9f, -0.9f, 1.8f, -1.8f, 2.7f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(CD().GetBucketPosX(i), expected[i], 1e-6f) << i;
}

struct IndexCase {
    float x;
    int index;
};
class BucketIndexTest : public ::testing::TestWithParam<IndexCase> {};
TEST_P(BucketIndexTest, ColumnUnderX) {
    EXPECT_EQ(CD().GetBucketIndex(GetParam().x), GetParam().index);
}
// A column reaches 0.45 to each side of its middle, and the border itself belongs to the outer
// column: 0.44 is still column 0, 0.45 is column 1 and -0.45 is column 2. Further out, -2.5 is
// nearest to -2.7, which is column 6.
INSTANTIATE_TEST_SUITE_P(Columns, BucketIndexTest,
                         ::testing::Values(IndexCase{0.0f, 0}, IndexCase{0.44f, 0}, IndexCase{-0.44f, 0},
                                           IndexCase{0.45f, 1}, IndexCase{-0.45f, 2}, IndexCase{-1.0f, 2},
                                           IndexCase{2.0f, 3}, IndexCase{-2.5f, 6}));

TEST(ConstDefine, BucketIndexInvertsBucketPosition) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(CD().GetBucketIndex(CD().GetBucketPosX(i)), i);
}

// Each line is half a column, 0.45, beyond a column's middle: 0.9 + 0.45 = 1.35 lies between the
// columns at 0.9 and 1.8.
TEST(ConstDefine, BorderLinesSitBetweenColumns) {
    const float expected[] = {0.45f, -0.45f, 1.35f, -1.35f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(CD().GetBucketBorderLinePosX(i), expected[i], 1e-6f) << i;
}

// The stored value keeps all 6.5, and only the reading is limited: 1 + min(6.5, 4) = 5.
TEST(Combo, MultiplierIsCappedWhenRead) {
    Combo c(1.0f, 4.0f, 0.0f);
    EXPECT_EQ(c.xScore(), 1.0f);
    c.AddXScore(6.5f);
    EXPECT_EQ(c.xScore(), 5.0f);
    EXPECT_EQ(c.Value(), 6.5f);
}

// A long update on an empty combo must not go below zero, or the next gain would be swallowed.
// From 1.0, an update of 1.0 then takes off 0.2.
TEST(Combo, DecayStopsAtZero) {
    Combo c(1.0f, 4.0f, 1.5f);
    c.UpdateXScore(10.0f);
    EXPECT_EQ(c.Value(), 0.0f);
    c.AddXScore(1.0f);
    c.UpdateXScore(1.0f);
    EXPECT_NEAR(c.Value(), 0.8f, 1e-6f);
}

TEST(StageResultData, ScoreListAndPlayTime) {
    StageResultData r;
    EXPECT_EQ(r.GetScoreList(), "");
    EXPECT_EQ(r.GetPlayTimeToString(), "0.00");
    r.AddScoreLog();
    r.AddScore(1250);
    r.AddPlayTime(63.5f);
    r.AddScoreLog();
    EXPECT_EQ(r.GetScoreList(), "01, 0, 0\n02, 1250, 63.5\n");
    r.AddPlayTime(20.0f);
    EXPECT_EQ(r.GetPlayTimeToString(), "83.50");
}

// Scores and times in the log are running totals: 1250 + 500 = 1750 and 63.5 + 20 = 83.5. Lines
// are too, 7 + 2 = 9, although Lines is reset in between.
TEST(StageResultData, TheScoreLogKeepsTheTimeScoreAndLinesOfEveryMoment) {
    StageResultData r;
    EXPECT_TRUE(r.ScoreLog().empty());
    r.AddScoreLog();
    r.AddScore(1250);
    r.AddLines(7);
    r.AddPlayTime(63.5f);
    r.AddScoreLog();
    r.Lines = 0;  // a new level: the game's lines go on
    r.AddLines(2);
    r.AddScore(500);
    r.AddPlayTime(20.0f);
    r.AddScoreLog();
    const auto log = r.ScoreLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].number, 1);
    EXPECT_EQ(log[0].score, 0);
    EXPECT_EQ(log[0].lines, 0);
    EXPECT_EQ(log[1].number, 2);
    EXPECT_FLOAT_EQ(log[1].seconds, 63.5f);
    EXPECT_EQ(log[1].score, 1250);
    EXPECT_EQ(log[1].lines, 7);
    EXPECT_FLOAT_EQ(log[2].seconds, 83.5f);
    EXPECT_EQ(log[2].score, 1750);
    EXPECT_EQ(log[2].lines, 9) << "the whole game's lines, not the level's";
}

TEST(StageResultData, AScoreLogKeptWithoutLinesReadsTheirsAsUnknown) {
    // A log filled the older way, scores and times only: every entry still reads.
    StageResultData r;
    // The lists are filled directly, leaving no line counts beside them. Those then read as -1,
    // which cannot be mistaken for a true count of 0.
    r.scoreList_ = {0, 900};
    r.timeList_ = {0.0f, 41.0f};
    const auto log = r.ScoreLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].score, 900);
    EXPECT_FLOAT_EQ(log[1].seconds, 41.0f);
    EXPECT_EQ(log[1].lines, -1);
    EXPECT_EQ(r.GetScoreList(), "01, 0, 0\n02, 900, 41\n");
}

// Lines can be reset for a new level while TotalLines keeps counting: 3, then 2, gives 2 and 5.
TEST(StageResultData, CountersAndContinueRates) {
    StageResultData r;
    r.AddLines(3);
    r.Lines = 0;
    r.AddLines(2);
    EXPECT_EQ(r.Lines, 2);
    EXPECT_EQ(r.TotalLines, 5);
    r.AddGainGold(4);
    r.AddGainGold(2);
    EXPECT_EQ(r.GainGold, 6);
    // Indexed by ContinueCount: 0 gives 100 and 4 gives 300.
    const int rates[] = {100, 120, 150, 200, 300};
    for (int i = 0; i < 5; ++i) {
        r.ContinueCount = i;
        EXPECT_EQ(r.ContinueGoldRate(), rates[i]);
    }
}

// The factors do not rise steadily with the type: types 1 to 3 are slower than type 0, down to
// 0.7, and types 4 to 9 are faster, up to 1.6.
TEST(Torus, SpeedFactorsByType) {
    const float expected[] = {1.0f, 0.9f, 0.8f, 0.7f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Torus::xSpeedByTypeArray[static_cast<size_t>(i)], expected[i]);
}

// Numbers add up, as in 1 + 1 = 2 and 20 + 30 = 50, and a flag stays on once one item has set it.
// The second item names no skin, so the first one's skin 3 remains.
TEST(PassiveSkillManager, ItemsCombineFieldByField) {
    PassiveSkillManager p;
    ItemData a;
    a.skinId_ = 3;
    a.addMoverCapacity_ = 1;
    a.decTorusSpeed_ = 20.0f;
    a.showNext_ = true;
    ItemData b;
    b.addMoverCapacity_ = 1;
    b.decTorusSpeed_ = 30.0f;
    b.addTorusWaitTime_ = 0.25f;
    b.specialTorus_ = true;
    p.AddItemData(a);
    p.AddItemData(b);
    EXPECT_EQ(p.skinId_, 3);
    EXPECT_EQ(p.addMoverCapacity_, 2);
    EXPECT_EQ(p.decTorusSpeed_, 50.0f);
    EXPECT_EQ(p.addTorusWaitTime_, 0.25f);
    EXPECT_TRUE(p.showNext_);
    EXPECT_TRUE(p.specialTorus_);
    // An item with nothing set must not switch off a flag or clear the skin gained earlier.
    ItemData none;
    p.AddItemData(none);
    EXPECT_TRUE(p.showNext_);
    EXPECT_EQ(p.skinId_, 3);
}

}  // namespace
