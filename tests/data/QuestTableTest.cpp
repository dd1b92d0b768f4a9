/*
 * Checks how quest rows are grouped by type and how a group answers for its quests. The table
 * tests load tab-separated text through the shared helper and look at groups, fields and the log
 * summary. The group tests skip the loader and add three quests by hand, then ask which targets a
 * value has reached and what happens to a repeated identifier.
 */
#include "data/QuestTable.h"

#include <gtest/gtest.h>

#include "LoadText.h"
#include "LogLines.h"

namespace {

constexpr const char* kHeader =
    "QuestId\tType\tTypeOrder\tValue\tRewardType\tRewardCount\tAchieve\tGoogle\tapple\n";

TEST(QuestTable, GroupsByTypeAndDropsRepeatedIdentifiers) {
    QuestTable table;
    LogLines log;
    ASSERT_TRUE(LoadText(table,
                         std::string(kHeader) +
                             "1\tScoreEasy\t1\t100\tGold\t10\tFalse\t\t\n"
                             "2\tScoreEasy\t2\t500\tGold\t20\tTrue\tach_easy_500\tios.easy.500\n"
                             "2\tScoreEasy\t3\t900\tGold\t30\tFalse\t\t\n"
                             "3\tLineAccum\t1\t1000\tGold\t40\tFalse\t\t\n",
                         "QuestTbl"));
    // The 2 matches the number of groups: three quests are kept from four rows, since the second
    // row with identifier 2 is dropped.
    EXPECT_TRUE(log.Has("Impt", "file:QuestTbl, lines:2, success")) << log.All();
    EXPECT_EQ(log.Lines().size(), 1u);
    ASSERT_EQ(table.questGroupList_.size(), 2u);
    const QuestGroup* easy = table.GetQuestGroup(QuestType::ScoreEasy);
    ASSERT_NE(easy, nullptr);
    ASSERT_EQ(easy->questList_.size(), 2u);
    const QuestData* second = easy->GetQuestData(2);
    EXPECT_EQ(second->value_, 500);
    EXPECT_EQ(second->typeOrder_, 2);
    EXPECT_EQ(second->rewardType_, RewardType::Gold);
    EXPECT_EQ(second->rewardCount_, 20);
    EXPECT_TRUE(second->isAchievement_);
    EXPECT_EQ(second->googleCode_, "ach_easy_500");
    EXPECT_EQ(second->appleCode_, "ios.easy.500");
    EXPECT_EQ(table.GetQuestGroup(QuestType::LineAccum)->questList_.front().questId_, 3);
    // A type without rows has no group, so callers must expect null here.
    EXPECT_EQ(table.GetQuestGroup(QuestType::ScoreHard), nullptr);
}

TEST(QuestTable, SkipsNonPositiveIdentifiersAndGroupsUnknownTypesUnderNone) {
    QuestTable table;
    LogLines log;
    // Identifiers 0 and -4 are dropped, but an unknown type does not cost a row its place: quest 9
    // lands in the None group, and its unknown reward also becomes None.
    ASSERT_TRUE(LoadText(
        table,
        std::string(kHeader) + "0\tScoreHigh\t1\t1\n-4\tScoreHigh\t1\t1\n9\tScoreWeekly\t1\t50\tDiamond\t5\n",
        "QuestTbl"));
    EXPECT_TRUE(log.Has("Impt", "file:QuestTbl, lines:1, success")) << log.All();
    const QuestGroup* none = table.GetQuestGroup(QuestType::None);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->questList_.front().questId_, 9);
    EXPECT_EQ(none->questList_.front().rewardType_, RewardType::None);
}

TEST(QuestTable, EmptyReaderFailsWithoutASummary) {
    QuestTable table;
    LogLines log;
    EXPECT_FALSE(LoadText(table, kHeader, "QuestTbl"));
    EXPECT_TRUE(log.Lines().empty());
    // The name maps are filled even when the load fails for want of rows.
    EXPECT_EQ(table.questTypeDic_.size(), 10u);
    EXPECT_EQ(table.rewardTypeDic_.size(), 2u);
}

class QuestGroupTest : public testing::Test {
  protected:
    // Gives quests 1, 2 and 3 the targets 100, 500 and 1000.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            QuestData qd;
            qd.questId_ = i + 1;
            qd.value_ = kTargets[i];
            ASSERT_TRUE(group_.AddQuest(qd));
        }
    }
    static constexpr int kTargets[3] = {100, 500, 1000};
    QuestGroup group_;
};

TEST_F(QuestGroupTest, ClearListInGroupOrder) {
    // A target counts as cleared when the value equals it, so 500 clears the first two quests, 99
    // clears none and 5000 clears all three.
    const auto cleared = group_.GetQuestClearList(500);
    ASSERT_EQ(cleared.size(), 2u);
    EXPECT_EQ(cleared[0]->questId_, 1);
    EXPECT_EQ(cleared[1]->questId_, 2);
    EXPECT_TRUE(group_.GetQuestClearList(99).empty());
    EXPECT_EQ(group_.GetQuestClearList(5000).size(), 3u);
}

TEST_F(QuestGroupTest, AddQuestRefusesARepeatedIdentifier) {
    QuestData again;
    again.questId_ = 2;
    again.value_ = 7;
    // The refused quest changes nothing: the group keeps its size, and quest 2 keeps its target of
    // 500 instead of taking 7.
    EXPECT_FALSE(group_.AddQuest(again));
    EXPECT_EQ(group_.questList_.size(), 3u);
    EXPECT_EQ(group_.GetQuestData(2)->value_, 500);
    EXPECT_EQ(group_.GetQuestData(4), nullptr);
}

}  // namespace
