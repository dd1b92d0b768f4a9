// The desktop game service's windows on real records in a fresh data folder: the leaderboard in
// order with the best marked, the achievements of the quest table with progress and unlock dates,
// and the dashboard's word when a cloud request fails. Screenshots in English, Korean and Russian.

#include "ScreenFixture.h"
#include "engine/anim/Animator.h"
#include "engine/io/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/common/ServiceFamily.h"
#include "kestrel/desktop/DesktopFamily.h"
#include "kestrel/desktop/ServiceRecords.h"
#include "shell/dashboard/GameServiceWindows.h"
#include "shell/dashboard/SdkDashboard.h"
#include "shell/mainmenu/MainMenuScene.h"
#include "shell/replay/ReplayLibrary.h"
#include "shell/stagescreen/StageNumberFormat.h"

namespace {

using Quillon::Kestrel::Desktop::ServiceRecords;

// 2024-05-01 06:12:45 UTC and a day before.
constexpr int64_t kMay1 = 1714543965;
constexpr int64_t kApr30 = kMay1 - 86400;

// Adds the service's score and unlock records to the base screen. Tests write through `records`,
// then build a window and read back its rows as text, with the fields split by "|".
class GameServiceWindowsTest : public ScreenFixture {
  protected:
    // The base runs first because it checks the temp folder and opens its store there. The records
    // then open the same prefs.sqlite3 a second time.
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Paths::SetDataDir(dir.Path());
        records = std::make_unique<ServiceRecords>(dir / "prefs.sqlite3");
    }
    void TearDown() override {
        // The data folder is a static setting that outlives the test object, so it is cleared
        // here. Otherwise a later test would start with this test's folder.
        engine::Paths::SetDataDir({});
        ScreenFixture::TearDown();
    }
    // As a member of the derived class it is destroyed before the base's store and dir, so the
    // records close while their folder object still exists.
    std::unique_ptr<ServiceRecords> records;
};

TEST_F(GameServiceWindowsTest, TheLeaderboardListsTheTopTenInOrderWithTheBestMarked) {
    // Twelve scores for a list of ten. Sorted they run 12000, 12000, 9000, 800, 500, 301, 300,
    // 299, 40, 7, then 2 and 1, which fall off. So row 10 must be 7.
    const int scores[] = {500, 12000, 800, 12000, 40, 7, 9000, 300, 301, 299, 1, 2};
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(records->SubmitScore(QuestManager::kRankKeyEasy, scores[i], kApr30 + i));
    // One score on another board, to show that the boards don't mix: it must not appear among the
    // Easy rows and must stand alone on its own board.
    ASSERT_TRUE(records->SubmitScore(QuestManager::kRankKeyHard, 77, kMay1));
    LeaderboardWindow* w = BuildLeaderboardWindow(*canvasObj);
    w->Open(QuestManager::kRankKeyEasy);
    const std::vector<std::string> rows = w->Rows();
    ASSERT_EQ(rows.size(), 10u);
    // Equal scores: the earlier one first; the best carries the mark.
    EXPECT_EQ(rows[0], "1|12,000|Best  04/30/2024|best");
    // Each substr length equals the length of the expected prefix, so the date and whatever
    // follows it are left out. "2|12,000|" is nine characters.
    EXPECT_EQ(rows[1].substr(0, 9), "2|12,000|");
    EXPECT_EQ(rows[2].substr(0, 8), "3|9,000|");
    EXPECT_EQ(rows[3].substr(0, 6), "4|800|");
    EXPECT_EQ(rows[9].substr(0, 5), "10|7|");
    // Boards are numbered by difficulty: 0 Easy, 1 Normal, 2 Hard. Board 1 got no score, so below
    // it must give no rows and show the empty notice instead.
    w->ShowBoard(2);
    ASSERT_EQ(w->Rows().size(), 1u);
    EXPECT_EQ(w->Rows()[0].substr(0, 5), "1|77|");
    w->ShowBoard(1);
    EXPECT_TRUE(w->Rows().empty());
    EXPECT_TRUE(w->empty_->gameObject().activeSelf());
}

// Of two ranked games only the one whose replay is kept has a "Watch" key; the keys' focus reaches
// it and it opens that game, the other row's call does nothing.
TEST_F(GameServiceWindowsTest, OnlyARowWhoseGameIsKeptHasAWatchKeyAndItOpensThatGame) {
    ASSERT_TRUE(records->SubmitScore(QuestManager::kRankKeyEasy, 900, kApr30));
    ASSERT_TRUE(records->SubmitScore(QuestManager::kRankKeyEasy, 400, kMay1));
    StageReplay kept;
    kept.header.rules = ReplayLibrary::Rules();
    kept.header.tablesHash = ReplayLibrary::TablesHash();
    kept.header.difficulty = static_cast<int>(LevelDifficulty::Easy);
    // The run starts 120 s before the ranked time and lasts 110 s, so it ends 10 s before the
    // score was entered. That is the replay the 400 row has to find.
    kept.header.startedUnix = kMay1 - 120;
    kept.result.score = 400;
    kept.result.playSeconds = 110.0f;
    kept.result.finished = true;
    kept.frames.push_back({});
    ASSERT_FALSE(ReplayLibrary::Store(kept).empty());
    // The same score on another difficulty and a replay of the other score long before its row.
    StageReplay other = kept;
    other.header.difficulty = static_cast<int>(LevelDifficulty::Hard);
    // The start differs by 20 s from the kept Easy game. With the same score of 400, the start
    // time is what tells the two replays apart when the opened one is checked below.
    other.header.startedUnix = kMay1 - 100;
    ASSERT_FALSE(ReplayLibrary::Store(other).empty());
    // Starts again from the Easy replay so that Hard does not carry over. Difficulty and score now
    // fit the 900 row, and the start three days earlier is what must rule it out.
    other = kept;
    other.header.startedUnix = kApr30 - 3 * 86400;
    other.result.score = 900;
    ASSERT_FALSE(ReplayLibrary::Store(other).empty());

    LeaderboardWindow* w = BuildLeaderboardWindow(*canvasObj);
    w->Open(QuestManager::kRankKeyEasy);
    const std::vector<std::string> rows = w->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].find("|watch"), std::string::npos) << rows[0];
    EXPECT_EQ(rows[1].substr(0, 6), "2|400|");
    EXPECT_NE(rows[1].find("|watch"), std::string::npos) << rows[1];
    // `watch_` counts rows from 0 while WatchRow takes the rank shown, from 1. So `watch_[1]` and
    // `WatchRow(2)` both mean the 400 row.
    ASSERT_TRUE(w->watch_[1]->activeInHierarchy());
    EXPECT_FALSE(w->watch_[0]->activeInHierarchy());
    const std::vector<engine::Selectable*> reachable = engine::EventSystem::Reachable();
    auto* key = w->watch_[1]->GetComponent<engine::Button>();
    ASSERT_NE(key, nullptr);
    EXPECT_NE(std::find(reachable.begin(), reachable.end(), key), reachable.end());

    // Another board has no keys for these games.
    w->ShowBoard(2);
    // A Hard replay is stored, but no Hard game was ranked, so there is no row to hold a key.
    // activeSelf shows that the key itself was switched off, not just hidden by a parent.
    EXPECT_FALSE(w->watch_[0]->activeSelf());

    w->ShowBoard(0);
    // A row without a replay must leave no replay pending and keep the window open. Row 2 below
    // does the opposite on both counts.
    w->WatchRow(1);
    EXPECT_EQ(ReplayLibrary::PendingWatch(), nullptr);
    EXPECT_TRUE(w->IsShown());
    w->WatchRow(2);
    const auto watched = ReplayLibrary::PendingWatch();
    ASSERT_NE(watched, nullptr);
    EXPECT_EQ(watched->result.score, 400);
    EXPECT_EQ(watched->header.startedUnix, kMay1 - 120);
    EXPECT_FALSE(w->IsShown());
    // The pending replay is held statically, not by the window, so it is ended here to keep it out
    // of the next test.
    ReplayLibrary::EndWatch();
}

// The dates of the ranks and awards carry the year's four digits, in the order the player's
// language writes a date.
TEST_F(GameServiceWindowsTest, DatesReadInTheLanguagesOrderWithTheWholeYear) {
    // Day and month differ and are both below 13, so a swapped order still looks like a date but
    // fails the comparison: 01/05 against 05/01. Both have one digit, which also tests the leading
    // zeros.
    const engine::DateTime day(2027, 1, 5, 10, 0, 0, engine::DateTimeKind::Local);
    const std::pair<int, const char*> cases[] = {{1, "01/05/2027"},  {2, "2027. 01. 05."}, {3, "2027/01/05"},
                                                 {4, "2027/01/05"},  {5, "2027/01/05"},    {6, "05/01/2027"},
                                                 {7, "05/01/2027"},  {8, "05/01/2027"},    {9, "05.01.2027"},
                                                 {10, "05.01.2027"}, {11, "05/01/2027"}};
    for (const auto& [language, text] : cases) {
        SetLanguage(language);
        EXPECT_EQ(FormatPlayerDate(day), text) << language;
    }
}

TEST_F(GameServiceWindowsTest, TheAchievementsShowEveryQuestAchievementWithProgressOrItsUnlockDate) {
    quests.accumStageData_.Score = 123456;
    // 25,000 is past the 20,000 goal and short of the 100,000 one, so one score covers both kinds
    // of row: the first has an unlock record and shows its date, the second shows its progress.
    quests.scoreHighEasy_ = 25000;
    // The rows the player cleared over all games (the 50-row goal paid already).
    quests.accumStageData_.Lines = 123;
    ASSERT_TRUE(records->Unlock("achievement_easy_score_20000", kMay1));
    AchievementWindow* w = BuildAchievementWindow(*canvasObj);
    w->WindowShowHide(true);
    const std::vector<std::string> rows = w->Rows();
    EXPECT_EQ(rows.size(), 12u);  // every achievement of the shipped quest table
    // Finds a row by its description and returns the rest. The "|" in the search keeps a
    // description from matching a longer one that begins with the same words.
    auto row = [&](const std::string& description) {
        for (const std::string& r : rows)
            if (r.rfind(description + "|", 0) == 0) return r.substr(description.size() + 1);
        return std::string("(missing)");
    };
    // Each with what it pays.
    EXPECT_EQ(row("Score 500,000 points in total"), "123,456 / 500,000|+400 gold");
    EXPECT_EQ(row("Score 20,000 in one Easy game"), "Unlocked 05/01/2024|+200 gold");
    EXPECT_EQ(row("Score 100,000 in one Easy game"), "25,000 / 100,000|+800 gold");
    // The level total was left untouched, so this goal shows a plain 0 and not an empty field.
    EXPECT_EQ(row("Clear 200 levels in total"), "0 / 200|+400 gold");
    EXPECT_EQ(row("Clear 1,500 rows in total"), "123 / 1,500|+400 gold");
}

TEST_F(GameServiceWindowsTest, AGoalThatPaysGoldSaysWhichGoalPaidItInThePlayersLanguage) {
    QuestData rows;
    rows.questType_ = QuestType::LineAccum;
    rows.value_ = 50;
    rows.rewardType_ = RewardType::Gold;
    rows.rewardCount_ = 50;
    EXPECT_EQ(GoalReachedText(rows), "Goal reached: 50 rows cleared, +50 gold");
    QuestData easy = rows;
    easy.questType_ = QuestType::ScoreEasy;
    easy.value_ = 2000;
    easy.rewardCount_ = 300;
    EXPECT_EQ(GoalReachedText(easy), "Goal reached: 2,000 points in an Easy game, +300 gold");
    // A goal that pays nothing gives an empty text. In the toast below it must add no line, not
    // even a blank one, so three goals make two lines.
    QuestData nothing = rows;
    nothing.rewardCount_ = 0;
    EXPECT_EQ(GoalReachedText(nothing), "");
    // The same QuestData now reads in Korean: the text is made from the language at the time of
    // the call and is not stored with the goal.
    SetLanguage(2);
    EXPECT_EQ(GoalReachedText(rows), "목표 달성: 50줄 제거, +50 골드");
    // Shown as one toast near the top, a line a goal.
    ShowGoalNotices({&rows, &nothing, &easy});
    rt.Step(0.016);
    engine::GameObject* toast = engine::GameObject::FindByName("NoticeToast");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetComponentInChildren<engine::Text>()->text,
              "목표 달성: 50줄 제거, +50 골드\n목표 달성: 쉬움 한 게임 2,000점, +300 골드");
}

TEST_F(GameServiceWindowsTest, AFailedCloudRequestIsNamedOnTheDashboardAndChangesNothing) {
    std::string error;
    MenuRoots roots = Roots();
    // The handler captures `error` by reference, so each later assignment changes what the
    // dashboard is told without binding the roots again.
    roots.lastCloudError = [&error] { return error; };
    BindMenuRoots(roots);
    BuildMainMenuCanvas(*canvasObj);
    rt.Step(0.016);
    auto* dash = engine::FindObjectOfType<SdkDashboard>();
    ASSERT_NE(dash, nullptr);
    error = "the snapshot is damaged";
    // Shown by hand before each answer, so that finding it hidden afterwards proves the answer
    // ended the wait.
    dash->ShowCloudWaitAni();
    dash->OnCompleteCloudLoad();
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    EXPECT_EQ(dash->savedTime_->text,
              "The cloud load failed: the snapshot is damaged. Your progress is unchanged.");
    EXPECT_TRUE(sceneChanges.empty());  // no reload: nothing was loaded
    error = "the cloud folder cannot be written (Read-only file system)";
    dash->ShowCloudWaitAni();
    dash->OnCompleteCloudSave();
    EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf());
    EXPECT_EQ(dash->savedTime_->text,
              "The cloud save failed: the cloud folder cannot be written (Read-only file system)");
    EXPECT_EQ(setting.savedTime_, 0);  // no save time for a save that did not happen
    // With no error the same call counts as a success and stamps the save time. This shows that
    // the 0 above came from the failure and not from a stamp that is never set.
    error.clear();
    dash->ShowCloudWaitAni();
    dash->OnCompleteCloudSave();
    EXPECT_NE(setting.savedTime_, 0);
}

// Runs the windows on a real offscreen display, once for each language code given as the
// parameter.
class GameServiceShotsTest : public GameServiceWindowsTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameServiceShotsTest, LeaderboardAndAchievements) {
    OpenDisplay();
    SetLanguage(GetParam());
    // Indexed by the language code. Codes start at 1, so the first entry is a blank filler.
    const char* names[] = {"", "en", "ko", "ja", "zhs", "zht", "es", "pt", "fr", "de", "ru", "it"};
    const std::string lang = names[GetParam()];
    const int scores[] = {48210, 31500, 30990, 12800, 9050, 8800, 4020, 1500, 960, 310, 120};
    // Each lower rank is one day older: 48,210 falls on April 30 and 120 on April 20. The eleventh
    // score lies beyond the ten rows of the list.
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(records->SubmitScore(QuestManager::kRankKeyNormal, scores[i], kApr30 - i * 86400));
    // Two of the ranked games are still among the kept replays: their rows carry "Watch".
    for (int i : {0, 2}) {
        StageReplay kept;
        kept.header.rules = ReplayLibrary::Rules();
        kept.header.tablesHash = ReplayLibrary::TablesHash();
        kept.header.difficulty = static_cast<int>(LevelDifficulty::Normal);
        // Starts 300 s before the ranked time and plays 280 s, so it ends 20 s before its row's
        // time. With i of 0 and 2 the keys belong on ranks 1 and 3.
        kept.header.startedUnix = kApr30 - i * 86400 - 300;
        kept.result.score = scores[i];
        kept.result.playSeconds = 280.0f;
        ASSERT_FALSE(ReplayLibrary::Store(kept).empty());
    }
    quests.accumStageData_.Score = 371240;
    quests.accumStageData_.Level = 64;
    quests.accumStageData_.Lines = 1210;
    quests.scoreHighEasy_ = 25000;
    quests.scoreHighNormal_ = 48210;
    ASSERT_TRUE(records->Unlock("achievement_easy_score_20000", kApr30));
    ASSERT_TRUE(records->Unlock("achievement_normal_score_30000", kMay1));
    LeaderboardWindow* board = BuildLeaderboardWindow(*canvasObj);
    board->Open(QuestManager::kRankKeyNormal);
    Shot("leaderboard_" + lang);
    // Hidden first, or the leaderboard would still be in the achievements picture.
    board->WindowShowHide(false);
    AchievementWindow* awards = BuildAchievementWindow(*canvasObj);
    awards->WindowShowHide(true);
    Shot("achievements_" + lang);
}

INSTANTIATE_TEST_SUITE_P(Languages, GameServiceShotsTest,
                         ::testing::Values(1, 2, 10));  // English, Korean, Russian

}  // namespace

namespace {

TEST_F(GameServiceWindowsTest, ANoticeShowsItsTextAndGoesByItself) {
    OpenDisplay();
    ShowNoticeToast(*canvasObj,
                    "Picture saved to /home/player/Pictures/torello-1.png. Message copied to the clipboard.");
    // Shot steps two frames of 0.016 s, so the toast has to outlast those. The loop then adds 240
    // steps of 1/60 s, which is 4 s, and nothing here closes the toast by hand.
    Shot("notice_en");
    EXPECT_NE(engine::GameObject::FindByName("NoticeToast"), nullptr);
    for (int i = 0; i < 240; ++i) rt.Step(1.0 / 60);
    EXPECT_EQ(engine::GameObject::FindByName("NoticeToast"), nullptr);
}

}  // namespace

namespace {

TEST_F(GameServiceWindowsTest, EveryCloudSaveFromTheSameOpenDashboardEndsItsWait) {
    // The service answers each request at once; LoadSave forgets its handler after each answer.
    MenuRoots roots = Roots();
    int answered = 0;
    roots.saveToCloud = [this, &answered] {
        // An empty result means there was nothing to send, so no answer follows and the count
        // stays. The count rises after the answer has been delivered.
        if (loadSave->SaveToCloud().empty()) return;
        loadSave->SetCompleteData();
        ++answered;
    };
    roots.lastCloudError = [] { return std::string(); };
    BindMenuRoots(roots);
    // The dashboard's keys need an active game service: the desktop family's.
    Quillon::Kestrel::Common::ServiceFamily::Install(
        std::make_unique<Quillon::Kestrel::Desktop::DesktopFamily>());
    // Comes after the family is installed, since the game center works through it.
    Quillon::Kestrel::Api::GameCenter::Instance().Initialize(true);
    BuildMainMenuCanvas(*canvasObj);
    rt.Step(0.016);
    auto* dash = engine::FindObjectOfType<SdkDashboard>();
    ASSERT_NE(dash, nullptr);
    // One round would not be enough: the handler is gone after the first answer, so the dashboard
    // has to hand it over again for every request, or the second wait would never end.
    for (int request = 1; request <= 3; ++request) {
        dash->OnCloudSaveButtonClick();
        // Right after the click the wait still shows, although the service answers at once. The 40
        // steps below give it about 0.67 s to end.
        EXPECT_TRUE(dash->cloudWaitAni_->gameObject().activeSelf()) << request;
        for (int i = 0; i < 40; ++i) rt.Step(1.0 / 60);
        EXPECT_EQ(answered, request);
        EXPECT_FALSE(dash->cloudWaitAni_->gameObject().activeSelf())
            << "request " << request << " still waits";
    }
    // Undone in the reverse order of the setup: the game center shuts down while its family is
    // still installed. Both are global and would otherwise reach into later tests.
    Quillon::Kestrel::Api::GameCenter::Instance().Shutdown();
    Quillon::Kestrel::Common::ServiceFamily::Install(nullptr);
}

}  // namespace
