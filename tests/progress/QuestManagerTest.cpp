// Quest progress at the end of a game: counters, best scores, leaderboards, reached quests and
// their gold, the dictionary forms and the values that arrive from the key-value cloud store.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "ProgressFixture.h"
#include "engine/io/Log.h"

namespace progress_test {
namespace {

// Feeds finished games and cloud values to a QuestManager and checks the outcome in three places:
// the record's own fields, the ordered list of service calls, and the preference file read through
// a second store. A test usually loads tab-separated quest rows, builds a game with Result and
// hands it over with its difficulty; with no rows loaded there is no quest to reach. The call list
// grows for the whole test, so a test that is interested in one step clears it just before that
// step.
class QuestManagerTest : public ProgressFixture {
  protected:
    // The base installs the recording services first, because the cloud store initialised here
    // comes from them. Whatever that initialisation records is cleared again, so that a test
    // comparing the whole call list starts from an empty one.
    void SetUp() override {
        ProgressFixture::SetUp();
        Cloud().Initialize();
        calls->clear();
    }

    // Cleared lines go into TotalLines while Lines stays 0, because the running line total is fed
    // from TotalLines: games of 20 and 10 give an accumulated Lines of 30.
    static StageData Result(int score, int level = 1, int totalLines = 0) {
        StageData sd;
        sd.Score = score;
        sd.Level = level;
        sd.Lines = 0;
        sd.TotalLines = totalLines;
        return sd;
    }

    // Compares the whole recorded text, so a call on quest.scorehigh is not mistaken for one on
    // quest.scorehighhard.
    bool Called(const std::string& call) const {
        return std::find(calls->begin(), calls->end(), call) != calls->end();
    }
    // A prefix can cover several keys: "cloud.setLong quest.scorehigh" counts writes of the
    // overall best and of the three difficulty bests alike.
    int CountStartingWith(const std::string& prefix) const {
        return static_cast<int>(std::count_if(calls->begin(), calls->end(),
                                              [&](const std::string& c) { return c.starts_with(prefix); }));
    }
};

TEST_F(QuestManagerTest, AFirstGameWithNoScoreStillCountsAndSubmits) {
    quests.QuestClearCheckByStageResult(Result(0), LevelDifficulty::Easy);
    EXPECT_EQ(quests.gameCount_, 1);
    EXPECT_EQ(quests.scoreHigh_, 0);
    EXPECT_EQ(quests.scoreHighEasy_, 0);
    // The exact list also fixes the order and what is absent. A score of 0 does not beat the
    // overall best of 0, so quest.scorehigh is not written, while the Easy best is written on a
    // tie. The accumulated level is 1 because Result starts at level 1.
    const std::vector<std::string> expected = {
        "cloud.setLong quest.gamecount 1",
        "cloud.setLong quest.scorehigheasy 0",
        "submitScore leaderboard_torello_easy 0",
        R"(cloud.setString quest.accumstage {"accumscore":0,"accumlevel":1,"accumlines":0})",
    };
    EXPECT_EQ(*calls, expected);
    EXPECT_FALSE(StoredHas("saveddate"));  // nothing reached: the saved game is not stored
}

TEST_F(QuestManagerTest, AnEqualScoreRewritesOnlyTheDifficultysBest) {
    quests.QuestClearCheckByStageResult(Result(800), LevelDifficulty::Hard);
    calls->clear();
    quests.QuestClearCheckByStageResult(Result(800), LevelDifficulty::Hard);
    // The overall best needs a strictly higher score, the difficulty's best only an equal one, so
    // the second 800 writes one key and not the other.
    EXPECT_FALSE(Called("cloud.setLong quest.scorehigh 800"));
    EXPECT_TRUE(Called("cloud.setLong quest.scorehighhard 800"));
    EXPECT_TRUE(Called("submitScore leaderboard_torello_hard 800"));
    calls->clear();
    // A lower score keeps the best and submits the game's own score (the service keeps the best).
    quests.QuestClearCheckByStageResult(Result(300), LevelDifficulty::Hard);
    // This prefix matches the overall key as well as the Hard one, so a single check shows that
    // 300 wrote neither.
    EXPECT_EQ(CountStartingWith("cloud.setLong quest.scorehigh"), 0);
    EXPECT_TRUE(Called("submitScore leaderboard_torello_hard 300"));
    EXPECT_FALSE(Called("submitScore leaderboard_torello_hard 800"));
    EXPECT_EQ(quests.scoreHighHard_, 800);
    EXPECT_EQ(quests.gameCount_, 3);
}

TEST_F(QuestManagerTest, AGameRecordedAgainCountsOnceAndAddsOnlyWhatItGainedSince) {
    LoadQuests("21\tLineAccum\t1\t50\tGold\t50\tFalse\t\t\n");
    // Recorded at the continue window (unranked: the player may still go on)...
    const StageData atContinue = Result(1200, 2, 30);
    // A null earlier result means the game is new: it is counted and its full values are added.
    // The false flag holds back the leaderboard.
    quests.RecordGame(atContinue, LevelDifficulty::Easy, nullptr, false);
    EXPECT_EQ(CountStartingWith("submitScore"), 0);
    // 30 lines are short of the 50 that quest 21 asks for.
    EXPECT_TRUE(quests.ReachedByLastGame().empty());
    // ...then continued to its game over.
    quests.RecordGame(Result(2000, 3, 55), LevelDifficulty::Easy, &atContinue, true);
    EXPECT_EQ(quests.gameCount_, 1);
    EXPECT_EQ(quests.scoreHighEasy_, 2000);
    EXPECT_EQ(quests.accumStageData_.Score, 2000);
    EXPECT_EQ(quests.accumStageData_.Level, 3);
    EXPECT_EQ(quests.accumStageData_.Lines, 55);
    EXPECT_EQ(CountStartingWith("submitScore"), 1);
    EXPECT_TRUE(Called("submitScore leaderboard_torello_easy 2000"));
    // The total of 55 lines now passes 50, so the quest is reached by this second recording and
    // pays its 50 gold once.
    ASSERT_EQ(quests.ReachedByLastGame().size(), 1u);
    EXPECT_EQ(quests.ReachedByLastGame()[0]->questId_, 21);
    EXPECT_EQ(player.Gold(), 50);
}

TEST_F(QuestManagerTest, ABetterScoreIsTheNewBestOverall) {
    quests.QuestClearCheckByStageResult(Result(500), LevelDifficulty::Normal);
    EXPECT_TRUE(Called("cloud.setLong quest.scorehigh 500"));
    EXPECT_TRUE(Called("cloud.setLong quest.scorehighnormal 500"));
    EXPECT_TRUE(Called("submitScore leaderboard_torello_normal 500"));
    EXPECT_EQ(quests.GetBestScore(), 500);
    EXPECT_EQ(quests.GetHighScoreByDifficulty(LevelDifficulty::Normal), 500);
    // A best on one difficulty leaves the others untouched.
    EXPECT_EQ(quests.GetHighScoreByDifficulty(LevelDifficulty::Easy), 0);
}

TEST_F(QuestManagerTest, AGameWithoutADifficultyComparesAndSubmitsNothing) {
    quests.QuestClearCheckByStageResult(Result(900), LevelDifficulty::None);
    // The overall best still rises without a difficulty; just the three separate bests and the
    // leaderboard are skipped.
    EXPECT_EQ(quests.scoreHigh_, 900);
    EXPECT_EQ(quests.scoreHighEasy_ + quests.scoreHighNormal_ + quests.scoreHighHard_, 0);
    EXPECT_EQ(CountStartingWith("submitScore"), 0);
}

TEST_F(QuestManagerTest, QuestsReachedTogetherShareTheirTimeAndPayOnce) {
    LoadQuests(
        "11\tScoreEasy\t1\t1000\tGold\t100\tFalse\t\t\n"
        "12\tScoreEasy\t2\t2000\tGold\t200\tFalse\t\t\n"
        "13\tScoreEasy\t3\t3000\tGold\t300\tFalse\t\t\n");
    // 2500 passes the thresholds 1000 and 2000 but not 3000, so one game reaches two quests and
    // pays 100 + 200 = 300 gold.
    quests.QuestClearCheckByStageResult(Result(2500), LevelDifficulty::Easy);
    ASSERT_EQ(quests.questClearList_.size(), 2u);
    EXPECT_EQ(quests.questClearList_[0].questId_, 11);
    EXPECT_EQ(quests.questClearList_[1].questId_, 12);
    // Both dates equal the fixed clock in packed form, so quests reached by the same check cannot
    // be told apart by time.
    EXPECT_EQ(quests.questClearList_[0].clearUtcDate_, FixedNow().ToPacked());
    EXPECT_EQ(quests.questClearList_[1].clearUtcDate_, FixedNow().ToPacked());
    EXPECT_EQ(player.Gold(), 300);
    // Reached quests store the whole saved game and mirror the list.
    EXPECT_EQ(StoredJson("questclear").dump(),
              R"([{"questid":11,"clearutcdate":)" + std::to_string(FixedNow().ToPacked()) +
                  R"(},{"questid":12,"clearutcdate":)" + std::to_string(FixedNow().ToPacked()) + "}]");
    EXPECT_EQ(StoredJson("player")["gold"], 300);
    // The mirrored list is one write holding both quests, not one write for each quest.
    EXPECT_EQ(CountStartingWith("cloud.setString quest.questclear [{\"questid\":11"), 1);

    // The clock moves on a day so that two things become visible: a reached quest given a new date
    // by mistake, and a saved game stored afresh with a different saveddate.
    now = FixedNow().AddDays(1);
    const std::string savedBefore = Stored("saveddate");
    calls->clear();
    quests.QuestClearCheckByStageResult(Result(2500), LevelDifficulty::Easy);
    // Reaching the same thresholds again adds no gold and no second entry, and the first date
    // stays.
    EXPECT_EQ(player.Gold(), 300);
    EXPECT_EQ(quests.questClearList_.size(), 2u);
    EXPECT_EQ(quests.questClearList_[0].clearUtcDate_, FixedNow().ToPacked());
    // Still reached, so the saved game is stored again.
    EXPECT_NE(Stored("saveddate"), savedBefore);
    EXPECT_EQ(CountStartingWith("cloud.setString quest.questclear"), 1);
}

TEST_F(QuestManagerTest, AGameOnNormalNeverReachesAnEasyQuest) {
    LoadQuests("11\tScoreEasy\t1\t10\tGold\t100\tFalse\t\t\n");
    // The score is far above the threshold of 10, so only the difficulty can keep the quest from
    // being reached.
    quests.QuestClearCheckByStageResult(Result(99999), LevelDifficulty::Normal);
    EXPECT_TRUE(quests.questClearList_.empty());
    EXPECT_EQ(player.Gold(), 0);
}

TEST_F(QuestManagerTest, AccumulatedQuestsCountTheCurrentGame) {
    LoadQuests(
        "21\tScoreAccum\t1\t1000\tGold\t10\tFalse\t\t\n"
        "22\tLevelAccum\t1\t5\tGold\t20\tFalse\t\t\n"
        "23\tLineAccum\t1\t30\tNone\t0\tFalse\t\t\n");
    quests.QuestClearCheckByStageResult(Result(600, 3, 20), LevelDifficulty::Easy);
    // After the first game each total is short of its threshold: 600 of 1000, 3 of 5 and 20 of 30.
    EXPECT_TRUE(quests.questClearList_.empty());
    // The totals become 600 + 400 = 1000, 3 + 2 = 5 and 20 + 10 = 30. Each exactly equals its
    // threshold, so this also shows that an equal value is enough and that the game is added
    // before the quests are checked.
    quests.QuestClearCheckByStageResult(Result(400, 2, 10), LevelDifficulty::Easy);
    EXPECT_EQ(quests.accumStageData_.Score, 1000);
    EXPECT_EQ(quests.accumStageData_.Level, 5);
    EXPECT_EQ(quests.accumStageData_.Lines, 30);
    // The record sums lines into Lines; its own TotalLines takes no part.
    EXPECT_EQ(quests.accumStageData_.TotalLines, 0);
    ASSERT_EQ(quests.questClearList_.size(), 3u);
    EXPECT_EQ(player.Gold(), 30);  // the line quest pays nothing
}

TEST_F(QuestManagerTest, TotalsStopAtTheLargestAmount) {
    // Only 10 points of room are left, so adding 50000 would overflow a 32-bit integer. The sum
    // has to stop at the maximum, while level and lines still add up normally.
    quests.accumStageData_.Score = std::numeric_limits<int32_t>::max() - 10;
    quests.AccumulateValuesByStageResult(Result(50000, 4, 9));
    EXPECT_EQ(quests.accumStageData_.Score, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(quests.accumStageData_.Level, 4);
    EXPECT_EQ(quests.accumStageData_.Lines, 9);
}

TEST_F(QuestManagerTest, AchievementsAreUnlockedOnEveryCheck) {
    // An unlock needs both the Achieve flag and an identifier in the Google column: 31 has both,
    // 32 has no identifier, and 33 has one but its flag is False.
    LoadQuests(
        "31\tScoreHigh\t1\t100\tGold\t5\tTrue\tach_first\t\n"
        "32\tScoreHigh\t2\t200\tGold\t5\tTrue\t\t\n"
        "33\tScoreHigh\t3\t300\tGold\t5\tFalse\tach_unused\t\n");
    EXPECT_TRUE(quests.CheckQuestClear(QuestType::ScoreHigh, 350));
    // The second check is true although nothing is new, so the result means "reached", not
    // "reached for the first time".
    EXPECT_TRUE(quests.CheckQuestClear(QuestType::ScoreHigh, 350));
    // Two checks with one qualifying row give two unlock calls, whereas the gold is paid once per
    // quest: 3 * 5 = 15, not 30.
    EXPECT_EQ(CountStartingWith("achievementUnlock"), 2);
    EXPECT_TRUE(Called("achievementUnlock ach_first"));
    EXPECT_EQ(player.Gold(), 15);
    // 99 is just below the lowest threshold of 100.
    EXPECT_FALSE(quests.CheckQuestClear(QuestType::ScoreHigh, 99));
    EXPECT_FALSE(quests.CheckQuestClear(QuestType::LineHigh, 1000));  // no such group
}

TEST_F(QuestManagerTest, WithoutAQuestTableNothingIsReached) {
    quests.SetQuestTable(nullptr);
    EXPECT_FALSE(quests.CheckQuestClear(QuestType::ScoreEasy, 100000));
    // A missing table disables the quests alone; the game itself is still counted.
    quests.QuestClearCheckByStageResult(Result(100), LevelDifficulty::Easy);
    EXPECT_EQ(quests.gameCount_, 1);
    EXPECT_TRUE(quests.questClearList_.empty());
}

// One row of the best-difficulty table: the three separate bests, the overall best and the
// difficulty that should be named.
struct BestCase {
    int easy, normal, hard, overall;
    LevelDifficulty expected;
};

// Needs no store, services or player, because the answer depends on nothing but the four score
// fields.
class QuestBestDifficulty : public ::testing::TestWithParam<BestCase> {};

TEST_P(QuestBestDifficulty, IsTheHardestWhoseBestIsTheOverallBest) {
    QuestManager qm;
    qm.scoreHighEasy_ = GetParam().easy;
    qm.scoreHighNormal_ = GetParam().normal;
    qm.scoreHighHard_ = GetParam().hard;
    qm.scoreHigh_ = GetParam().overall;
    EXPECT_EQ(qm.GetDifficultyOfBestScore(), GetParam().expected);
}

// In the first row Easy and Normal both hold the overall 500, and the harder one wins; Hard has
// 300 and does not match. All zeros name no difficulty even though they are equal, and neither
// does an overall best of 900 that none of the three holds.
INSTANTIATE_TEST_SUITE_P(Scores, QuestBestDifficulty,
                         ::testing::Values(BestCase{500, 500, 300, 500, LevelDifficulty::Normal},
                                           BestCase{500, 500, 500, 500, LevelDifficulty::Hard},
                                           BestCase{700, 10, 20, 700, LevelDifficulty::Easy},
                                           BestCase{0, 0, 0, 0, LevelDifficulty::None},
                                           BestCase{100, 200, 300, 900, LevelDifficulty::None}));

TEST_F(QuestManagerTest, TheCurrentDifficultysBestComesFromThePlayer) {
    quests.scoreHighHard_ = 42;
    player.currentLevelDifficulty_ = LevelDifficulty::Hard;
    // Without an argument the difficulty is read from the wired player, so this form needs
    // SetPlayer to have been called. None gives 0.
    EXPECT_EQ(quests.GetHighScoreByDifficulty(), 42);
    player.currentLevelDifficulty_ = LevelDifficulty::None;
    EXPECT_EQ(quests.GetHighScoreByDifficulty(), 0);
}

TEST_F(QuestManagerTest, ClearAllDataKeepsTheGamesCounter) {
    LoadQuests("11\tScoreEasy\t1\t10\tGold\t100\tFalse\t\t\n");
    quests.QuestClearCheckByStageResult(Result(700, 3, 12), LevelDifficulty::Easy);
    // TotalLines is not part of the dictionary form, so it is set by hand here and checked on its
    // own below; the dump would not show a leftover.
    quests.accumStageData_.TotalLines = 5;
    quests.ClearAllData();
    EXPECT_EQ(quests.gameCount_, 1);
    // Comparing the text fixes the key names and their order as well as the values.
    EXPECT_EQ(quests.BaseDataToDictionary().dump(),
              R"({"gamecount":1,"scorehigh":0,"scorehigheasy":0,"scorehighnormal":0,"scorehighhard":0})");
    EXPECT_EQ(quests.AccumStageDataToDictionary().dump(),
              R"({"accumscore":0,"accumlevel":0,"accumlines":0})");
    EXPECT_EQ(quests.accumStageData_.TotalLines, 0);
    EXPECT_TRUE(quests.questClearList_.empty());
}

TEST_F(QuestManagerTest, DictionaryFormsReadBackFromJsonText) {
    quests.gameCount_ = 14;
    quests.scoreHigh_ = 9000;
    quests.scoreHighEasy_ = 100;
    quests.scoreHighNormal_ = 9000;
    quests.scoreHighHard_ = 50;
    quests.accumStageData_.Score = 123456;
    quests.accumStageData_.Level = 70;
    quests.accumStageData_.Lines = 810;
    // The date 1 << 62 lies far beyond 32 bits, so a narrowing anywhere on the way to text and
    // back would change it.
    quests.questClearList_ = {{3, FixedNow().ToPacked()}, {7, int64_t{1} << 62}};

    QuestManager restored;
    // Going through text rather than passing the object on makes the numbers arrive as the parser
    // types them, which is how they come back from a saved game.
    restored.BaseDataFromDictionary(Json::parse(quests.BaseDataToDictionary().dump()));
    restored.QuestClearListFromDicList(Json::parse(quests.QuestClearListToDicList().dump()));
    restored.AccumStageDataFromDictionary(Json::parse(quests.AccumStageDataToDictionary().dump()));
    EXPECT_EQ(restored.BaseDataToDictionary(), quests.BaseDataToDictionary());
    EXPECT_EQ(restored.QuestClearListToDicList(), quests.QuestClearListToDicList());
    EXPECT_EQ(restored.AccumStageDataToDictionary(), quests.AccumStageDataToDictionary());
    EXPECT_EQ(restored.questClearList_[1].clearUtcDate_, int64_t{1} << 62);
}

TEST_F(QuestManagerTest, AReadListNamesEachQuestOnce) {
    quests.questClearList_ = {{1, 100}, {2, 200}};
    // The list read replaces the present one, so quest 1 disappears and quest 2 takes the date
    // 222. Entries that are not objects are skipped, and the first entry for quest 5 wins over the
    // later 999.
    quests.QuestClearListFromDicList(Json::parse(
        R"([{"questid": 2, "clearutcdate": 222}, {"questid": 5, "clearutcdate": 555}, "junk", 7,
            {"questid": 5, "clearutcdate": 999}, {"clearutcdate": 10}, {"questid": 1.5}, {}])"));
    ASSERT_EQ(quests.questClearList_.size(), 3u);
    EXPECT_EQ(quests.questClearList_[0].questId_, 2);
    EXPECT_EQ(quests.questClearList_[0].clearUtcDate_, 222);
    EXPECT_EQ(quests.questClearList_[1].questId_, 5);
    EXPECT_EQ(quests.questClearList_[1].clearUtcDate_, 555);
    // Entries without an identifier read as quest 0, once.
    EXPECT_EQ(quests.questClearList_[2].questId_, 0);
    // The entry with only a date becomes quest 0. The one with 1.5 and the empty one also read as
    // 0 and are dropped as repeats.
    EXPECT_EQ(quests.questClearList_[2].clearUtcDate_, 10);

    quests.QuestClearListFromDicList(Json::object());  // not a list: nothing changes
    EXPECT_EQ(quests.questClearList_.size(), 3u);
}

TEST_F(QuestManagerTest, WrongKindsInTheDictionariesAreIgnored) {
    quests.gameCount_ = 3;
    // Each member is judged alone: the text "9" and the fraction 1.25 leave their fields as they
    // were, while the whole number 40 beside them is taken.
    quests.BaseDataFromDictionary(
        Json::parse(R"({"gamecount": "9", "scorehigh": 1.25, "scorehigheasy": 40})"));
    EXPECT_EQ(quests.gameCount_, 3);
    EXPECT_EQ(quests.scoreHigh_, 0);
    EXPECT_EQ(quests.scoreHighEasy_, 40);
    quests.AccumStageDataFromDictionary(Json::parse(R"({"accumscore": false, "accumlines": 6})"));
    EXPECT_EQ(quests.accumStageData_.Score, 0);
    EXPECT_EQ(quests.accumStageData_.Lines, 6);
}

TEST_F(QuestManagerTest, CloudValuesAreTakenAndTheirPartStored) {
    // The value is placed in the cloud store first and then read by key, as when another device
    // has changed it.
    Cloud().SetLong("quest.gamecount", 40);
    Cloud().SetLong("quest.scorehighhard", 7777);
    quests.ReadFromICloudData("quest.gamecount");
    quests.ReadFromICloudData("quest.scorehighhard");
    EXPECT_EQ(quests.gameCount_, 40);
    EXPECT_EQ(quests.scoreHighHard_, 7777);
    // Both keys belong to one stored group, so the base record is saved as a whole under
    // questbase.
    EXPECT_EQ(StoredJson("questbase"), quests.BaseDataToDictionary());

    Cloud().SetString("quest.accumstage", R"({"accumscore":5,"accumlevel":6,"accumlines":7})");
    quests.ReadFromICloudData("quest.accumstage");
    EXPECT_EQ(Stored("accumstage"), R"({"accumscore":5,"accumlevel":6,"accumlines":7})");

    // Reached quests merge: the ones reached here stay, each quest once with its earliest date.
    quests.questClearList_ = {{1, 1}};
    // Quest 4 comes twice, the later date first, so keeping the first entry would give 45; the
    // merge has to pick 44.
    Cloud().SetString("quest.questclear",
                      R"([{"questid":4,"clearutcdate":45},{"questid":4,"clearutcdate":44}])");
    quests.ReadFromICloudData("quest.questclear");
    EXPECT_EQ(Stored("questclear"), R"([{"questid":1,"clearutcdate":1},{"questid":4,"clearutcdate":44}])");
    EXPECT_EQ(quests.questClearList_.size(), 2u);
}

// Every quest value only grows: a lower value from the cloud (a fresh installation's) keeps the
// record's, and the store is given the record's back.
TEST_F(QuestManagerTest, LowerCloudValuesKeepTheRecordsAndAreMendedInTheStore) {
    quests.gameCount_ = 3;
    quests.scoreHigh_ = 8671;
    quests.accumStageData_.Score = 900;
    quests.accumStageData_.Lines = 2;
    quests.questClearList_ = {{2, 20}};
    Cloud().SetLong("quest.gamecount", 1);
    Cloud().SetLong("quest.scorehigh", 4576);
    Cloud().SetString("quest.accumstage", R"({"accumscore":100,"accumlevel":6,"accumlines":1})");
    // An empty list is valid text and is merged, leaving quest 2 in place; an empty string would
    // not be a list at all.
    Cloud().SetString("quest.questclear", "[]");
    for (const char* key : {"quest.gamecount", "quest.scorehigh", "quest.accumstage", "quest.questclear"})
        quests.ReadFromICloudData(key);
    EXPECT_EQ(quests.gameCount_, 3);
    EXPECT_EQ(quests.scoreHigh_, 8671);
    EXPECT_EQ(quests.accumStageData_.Score, 900);
    EXPECT_EQ(quests.accumStageData_.Level, 6);  // the cloud's higher member is taken
    EXPECT_EQ(quests.accumStageData_.Lines, 2);
    EXPECT_EQ(quests.questClearList_.size(), 1u);
    // The merged values are also written back to the cloud, so that the lower ones do not remain
    // there.
    EXPECT_EQ(Cloud().GetLong("quest.gamecount"), 3);
    EXPECT_EQ(Cloud().GetLong("quest.scorehigh"), 8671);
    EXPECT_EQ(Cloud().GetString("quest.accumstage"), R"({"accumscore":900,"accumlevel":6,"accumlines":2})");
    EXPECT_EQ(Cloud().GetString("quest.questclear"), R"([{"questid":2,"clearutcdate":20}])");
}

TEST_F(QuestManagerTest, UnusableCloudTextsChangeNothing) {
    quests.accumStageData_.Score = 3;
    // This is valid JSON of the wrong kind, a list where an object is needed. The texts below are
    // empty or broken, and the last two keys name no quest value.
    Cloud().SetString("quest.accumstage", "[1,2]");
    quests.ReadFromICloudData("quest.accumstage");
    Cloud().SetString("quest.questclear", "");
    quests.ReadFromICloudData("quest.questclear");
    Cloud().SetString("quest.questclear", "{broken");
    quests.ReadFromICloudData("quest.questclear");
    quests.ReadFromICloudData("quest.other");
    quests.ReadFromICloudData("");
    EXPECT_EQ(quests.accumStageData_.Score, 3);
    // Nothing was taken over, so nothing may be stored either, not even an unchanged copy.
    EXPECT_FALSE(StoredHas("accumstage"));
    EXPECT_FALSE(StoredHas("questclear"));
    EXPECT_FALSE(StoredHas("questbase"));

    Cloud().SetString("quest.gamecount", "12");  // stored as text: the Dummy store refuses a long read
    // The capture must exist before the read, because the failure shows only as a log line naming
    // the key; the call does not throw and the counter stays 0.
    engine::LogCapture log;
    quests.ReadFromICloudData("quest.gamecount");
    EXPECT_EQ(quests.gameCount_, 0);
    EXPECT_TRUE(log.Contains("QuestManager.ReadFromICloudData(quest.gamecount)"));
}

}  // namespace
}  // namespace progress_test
