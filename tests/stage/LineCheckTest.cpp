// Finding removable rows, removing them in chains, the score of each row and the level advance.

#include "StageFixture.h"

#include "stage/GoldTorusGenerator.h"

namespace {

// Sets up columns by hand, starts the line check and follows a row from match to score.
// CheckHorizontalLineThenChangeState enters the check state at once; a matching row flashes, is
// removed and scored, then the rings above fall and the next check runs, until no row is left and
// play resumes. Lines, combo and gold gather on the stage while the recording screen keeps the
// calls in order. Only back in play does the stage compare its lines with the level's goal. The
// gold ring generator is tested on its own at the end.
struct RowCase {
    std::vector<int> a, b, c;
    int removable;
    int compareType;  // GetTorusTypeIdForCompare of the removable row (or of row 0)
    int shownType;    // GetTorusTypeOfRemoveLine of that row
};

// StageTest already brings gtest's Test base, so only the parameter interface is added;
// TestWithParam would bring in a second Test.
class RowCheckTest : public StageTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowCheckTest, LowestCompleteMatchingRow) {
    const RowCase& rc = GetParam();
    StartPlay();
    Fill(0, rc.a);
    Fill(1, rc.b);
    Fill(2, rc.c);
    EXPECT_EQ(stage->CheckRemovableLine(), rc.removable);
    const int row = rc.removable < 0 ? 0 : rc.removable;
    EXPECT_EQ(stage->GetTorusTypeIdForCompare(row), rc.compareType);
    EXPECT_EQ(stage->GetTorusTypeOfRemoveLine(row), rc.shownType);
}

// The two type queries part when a bucket lacks the row: in the last case row 0 compares as -1,
// while the shown type is still 4, taken past the special ring 100.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowCheckTest,
    ::testing::Values(RowCase{{1, 2}, {1, 3}, {1, 2}, 0, 1, 1},   // row 1 does not match
                      RowCase{{5, 2}, {4, 2}, {5, 2}, 1, 2, 2},   // row 0 is passed over
                      RowCase{{100}, {7}, {100}, 0, 7, 7},        // specials match the reference
                      RowCase{{100}, {100}, {100}, 0, 100, 100},  // all special: white
                      RowCase{{}, {1}, {1}, -1, -1, 1},           // an empty bucket
                      RowCase{{1, 2}, {3}, {1, 2}, -1, 1, 1},     // row 1 incomplete
                      RowCase{{100, 4}, {}, {4}, -1, -1, 4}));    // the middle bucket lacks the row

// Five buckets, one point factor, ten points a ring: a row is worth 50 before the multipliers.
class ScoreTest : public StageTest {
  protected:
    void SetUp() override {
        engine::Random::Seed(5);
        host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 10, 5, 8, 1, 1.0f, 1.0f, 10),
                                               MakeLevel(2, 20, 5, 8, 1, 1.2f, 2.0f, 10)});
    }
    // Equal stacks in all five buckets make each entry a complete row, so FillAll({0, 0}) gives
    // two rows that go as one chain.
    void FillAll(const std::vector<int>& types) {
        for (int i = 0; i < 5; ++i) Fill(i, types);
    }
};

TEST_F(ScoreTest, FirstRowScores50AndASecondRowOfTheChain1150) {
    StartPlay();
    FillAll({0, 0});
    stage->CheckHorizontalLineThenChangeState();
    EXPECT_EQ(stage->State(), StageState::SS_CheckLine) << "the check begins at once, inside the caller";
    EXPECT_EQ(screen.record.chains, std::vector<int>{1})
        << "the first row of a chain: the screen shows no banner";
    EXPECT_EQ(screen.record.Count("row.Play"), 1);
    EXPECT_TRUE(screen.record.scores.empty()) << "the points rise once the row is gone";

    RunFor(0.5);
    EXPECT_EQ(stage->stageData()->Score, 50);
    EXPECT_EQ(stage->stageData()->Lines, 1);
    EXPECT_EQ(B(0)->Count(), 1);
    ASSERT_EQ(screen.record.scores.size(), 1u);
    EXPECT_EQ(screen.record.scores[0].torusTypeId, 0);
    EXPECT_EQ(screen.record.scores[0].score, 50);
    EXPECT_EQ(screen.record.scores[0].xScore, 1.0f);
    // The bucket base of -1.5 plus the 0.2 of slot 0.
    EXPECT_NEAR(screen.record.scores[0].worldPosY, -1.3f, 1e-6f) << "over the centre of row 0";
    RunFor(0.1);
    EXPECT_EQ(B(0)->torusList().front()->PosY(), 0.2f) << "the ring above fell into the gap";

    RunFor(0.45);
    EXPECT_EQ(stage->State(), StageState::SS_CheckLine);
    EXPECT_EQ(screen.record.chains, (std::vector<int>{1, 2})) << "the second row asks for the DOUBLE banner";
    RunFor(0.5);
    // The second row brings the 1000 bonus and 50 x 2 lines x 1.5 = 150, as the first row has
    // raised the multiplier by 0.5.
    EXPECT_EQ(stage->stageData()->Score, 50 + 1000 + 150);
    EXPECT_EQ(screen.record.bonuses, std::vector<int>{1000}) << "the first row earns no bonus";
    EXPECT_EQ(stage->stageData()->Lines, 3) << "the second row of a chain counts two lines";
    EXPECT_EQ(stage->stageData()->TotalLines, 3);

    while (stage->State() == StageState::SS_CheckLine) Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
}

TEST_F(ScoreTest, ComboMultiplierIsCappedAtFive) {
    StartPlay();
    FillAll({0, 0});
    // 3.8 on top of the base 1 gives 4.8 for the first row. That row adds 0.5, so the second would
    // read 5.3 and is held to 5; its own 0.5 takes the stored value to 4.8.
    stage->comboScore().SetValue(3.8f);
    stage->CheckHorizontalLineThenChangeState();
    RunFor(0.5);
    EXPECT_EQ(stage->stageData()->Score, 240) << "50 x 4.8";
    while (stage->State() == StageState::SS_CheckLine) Frame();
    EXPECT_EQ(stage->stageData()->Score, 240 + 1000 + 500) << "the second row: 1000 + 50 x 2 x 5";
    EXPECT_NEAR(stage->comboScore().Value(), 4.8f, 1e-5f) << "the value itself is not capped";
}

// A row counts as many lines as its place in the chain, and each earlier row adds 0.5 to the
// multiplier: the third scores 10000 + 50 x 3 x 2 = 10300.
TEST_F(ScoreTest, ChainBonusesGrowToQuater) {
    StartPlay();
    FillAll({0, 0, 0, 0, 0});
    stage->CheckHorizontalLineThenChangeState();
    while (stage->State() == StageState::SS_CheckLine) Frame();
    // The banners DOUBLE, TRIPLE, QUATER, QUATER; the first row has none.
    EXPECT_EQ(screen.record.chains, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(screen.record.Count("row.Play"), 5);
    // Multipliers 1, 1.5, 2, 2.5, 3 for chain positions 1 to 5.
    const int expected = 50 + (1000 + 150) + (10000 + 300) + (50000 + 500) + (50000 + 750);
    EXPECT_EQ(stage->stageData()->Score, expected);
    // Every row's points and every bonus reach the screen as numbers of their own, and together
    // they are what the score gained.
    EXPECT_EQ(screen.record.bonuses, (std::vector<int>{1000, 10000, 50000, 50000}));
    int shown = 0;
    for (const auto& s : screen.record.scores) shown += s.score;
    for (int b : screen.record.bonuses) shown += b;
    EXPECT_EQ(shown, expected);
    // Starts at 1 because each bonus is checked against the call before it. The prefix match is
    // needed as the recorded call ends with the amount.
    for (size_t i = 1; i < screen.record.calls.size(); ++i) {
        if (screen.record.calls[i].rfind("ui.ShowChainBonus", 0) == 0) {
            EXPECT_EQ(screen.record.calls[i - 1], "ui.ShowFxAddScore")
                << "the bonus follows its row's points";
        }
    }
    EXPECT_EQ(stage->stageData()->Lines, 1 + 2 + 3 + 4 + 5)
        << "the level advances in play, not during the chain";
}

TEST_F(ScoreTest, LevelAdvanceResetsLinesAndTakesTheNextRow) {
    StartPlay();
    // One line short of the goal of 10. The chain's two rows count 1 + 2 lines, giving 12, and the
    // 2 over the goal are dropped when the level changes.
    stage->stageData()->Lines = 9;
    FillAll({0, 0});
    stage->CheckHorizontalLineThenChangeState();
    while (stage->State() == StageState::SS_CheckLine) Frame();
    EXPECT_EQ(stage->stageData()->Lines, 12);
    EXPECT_EQ(stage->stageData()->Level, 1);
    Frame();  // the first play frame checks the goal
    EXPECT_EQ(stage->stageData()->Level, 2);
    EXPECT_EQ(stage->stageData()->Lines, 0) << "lines beyond the goal are not carried over";
    EXPECT_EQ(stage->levelData()->level_, 2);
    EXPECT_EQ(screen.record.Count("ui.ResetByLevel 2"), 1) << "the gates follow the new level";
    EXPECT_EQ(screen.record.Count("bg.ResetByLevel 2"), 1) << "the level meter shows level 2";
    EXPECT_EQ(screen.record.Count("bg.Init 1"), 1) << "the board is not rebuilt";
    EXPECT_EQ(stage->GetScoreRemoveLine(), 100.0f);
    EXPECT_EQ(stage->bucketList().size(), 5u) << "the board is not rebuilt";
}

TEST_F(ScoreTest, ComboDecaysDuringPlayOnly) {
    StartPlay();
    stage->comboScore().SetValue(1.0f);
    RunFor(1.0);
    EXPECT_NEAR(stage->comboScore().Value(), 0.8f, 0.01f);
    FillAll({0});
    stage->CheckHorizontalLineThenChangeState();
    // Read after the check has begun, and the 0.4 s run ends before the 0.5 s the other tests give
    // a row to score, so neither decay nor the row's own gain should show.
    const float atCheck = stage->comboScore().Value();
    RunFor(0.4);
    EXPECT_EQ(stage->comboScore().Value(), atCheck);
}

TEST_F(StageTest, GoldRingsPayByDifficulty) {
    host.difficulty = LevelDifficulty::Hard;
    host.SetLevels(LevelDifficulty::Hard, {MakeLevel(1, 10, 3, 8, 1)});
    StartPlay();
    Fill(0, {0});
    Fill(1, {0});
    Fill(2, {0});
    B(1)->torusList().front()->SetIsGold(true);
    EXPECT_TRUE(B(1)->torusList().front()->goldFx->activeSelf());
    stage->CheckHorizontalLineThenChangeState();
    RunFor(0.5);
    // One gold ring on Hard pays 6, three times the gainGoldByTorus of 2.
    EXPECT_EQ(stage->stageData()->GainGold, 6);
}

TEST_F(StageTest, RowFlashStandsOnTheRowAndPlaysOnceFitted) {
    StartPlay();
    // Row 1 holds 1, 2, 1 and does not match, so a single flash is expected, on row 0.
    Fill(0, {0, 1});
    Fill(1, {0, 2});
    Fill(2, {0, 1});
    stage->CheckHorizontalLineThenChangeState();
    engine::GameObject* fxObj = engine::GameObject::FindByName("FxRemoveLine");
    ASSERT_NE(fxObj, nullptr);
    EXPECT_NE(fxObj->GetComponent<IStageRowEffect>(), nullptr);
    EXPECT_NEAR(fxObj->transform().Position().y, -1.3f, 1e-6f) << "the centre of row 0";
    EXPECT_EQ(fxObj->transform().Position().z, -3.0f);
    std::vector<std::string> row;
    for (const std::string& c : screen.record.calls) {
        if (c.rfind("row.", 0) == 0) row.push_back(c);
    }
    EXPECT_EQ(row, (std::vector<std::string>{"row.Init", "row.Play"})) << "fitted to the board, then played";
}

TEST(GoldTorusGenerator, ChanceGrowsWithPlayTimeAndTheDelayMakesItCertain) {
    engine::Random::Seed(11);
    GoldTorusGenerator never;
    // A delay of 0 turns gold off, however long the play time.
    never.Init(nullptr, 0.0f, 5);
    never.AddPlaySec(1000.0f);
    EXPECT_FALSE(never.IsGoldGeneratable());

    GoldTorusGenerator sure;
    sure.Init(nullptr, 30.0f, 5);
    sure.AddPlaySec(30.0f);
    EXPECT_TRUE(sure.IsGoldGeneratable());
    EXPECT_EQ(sure.PlaySec(), 0.0f);

    int gold = 0;
    const int trials = 4000;
    // A fresh generator for every trial, since a success resets the play time and would change the
    // odds of the next. At 15 of 30 s the delay does not yet force a gold ring, so the threshold
    // decides: 5 % of 4000 is 200, with 60 allowed either way.
    for (int i = 0; i < trials; ++i) {
        GoldTorusGenerator g;
        g.Init(nullptr, 30.0f, 5);
        g.AddPlaySec(15.0f);
        gold += g.IsGoldGeneratable() ? 1 : 0;
    }
    // Threshold 5: a 5 % chance.
    EXPECT_NEAR(gold, trials * 5 / 100, 60);

    GoldTorusGenerator carried;
    carried.AddPlaySec(12.0f);
    carried.Init(nullptr, 30.0f, 3);
    EXPECT_EQ(carried.PlaySec(), 12.0f) << "Init keeps the play time";
}

}  // namespace
