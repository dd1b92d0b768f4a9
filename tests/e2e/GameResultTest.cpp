// The real executable, headless: a finished game is kept whichever window the player leaves at,
// and the desktop game service ranks every finished game with its own score.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <initializer_list>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace {

using nlohmann::json;

// A script from its lines; "@name" stands for the file `name` in the data folder.
std::string Script(const e2e::TempDir& dir, std::initializer_list<std::string> lines) {
    std::string out;
    for (std::string line : lines) {
        if (const size_t at = line.find('@'); at != std::string::npos) {
            line = line.substr(0, at) + dir.File(line.substr(at + 1));
        }
        out += line + "\n";
    }
    return out;
}

e2e::RunResult Play(const e2e::TempDir& dir, const std::string& script, std::vector<std::string> extra = {}) {
    e2e::WriteFile(dir.File("script.txt"), script);
    std::vector<std::string> args = {"--headless", "--fixed-dt", "0.016666",
                                     "--seed",     "7",          "--data-dir",
                                     dir.Path(),   "--script",   dir.File("script.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    return e2e::RunGame(args);
}

json Stored(const e2e::TempDir& dir, const std::string& key) {
    const auto text = e2e::ReadPref(dir.File("prefs.sqlite3"), key);
    return text ? json::parse(*text, nullptr, false) : json();
}

// The desktop game service's rows of a leaderboard, in the order they were kept.
std::vector<long long> BoardRows(const e2e::TempDir& dir, const std::string& board) {
    std::vector<long long> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dir.File("prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT score FROM leaderboard_scores WHERE leaderboard = ? ORDER BY rowid",
                               -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, board.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// Through the tutorial to an Easy game without items in which nobody moves: the buckets overflow
// and the continue window opens.
const std::initializer_list<std::string> kToTheContinueWindow = {"wait 0.5",
                                                                 "call Tutorial.OnBackButtonClick",
                                                                 "wait 1",
                                                                 "call MainMenuCanvas.OnEasyButtonClick",
                                                                 "wait 0.5",
                                                                 "call ShopItemGroup.OnReadyButtonClick",
                                                                 "call MainMenuCanvas.OnReadyButtonClick",
                                                                 "wait 240"};

std::string Then(const e2e::TempDir& dir, std::initializer_list<std::string> more) {
    std::vector<std::string> lines(kToTheContinueWindow);
    lines.insert(lines.end(), more.begin(), more.end());
    std::string out;
    for (const std::string& l : lines) out += Script(dir, {l});
    return out;
}

TEST(GameResult, QuittingAtTheGameOverWindowKeepsTheGame) {
    e2e::TempDir dir;
    const e2e::RunResult run = Play(dir, Then(dir, {"call GameStageManager.OnContinuePanelCloseButtonClick",
                                                    "wait 1", "dump @gameover.json", "quit"}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json gameover = json::parse(e2e::ReadFile(dir.File("gameover.json")));
    ASSERT_EQ(gameover["stageState"], "SS_GameOver");
    EXPECT_EQ(gameover["gameCount"], 1);
    EXPECT_EQ(Stored(dir, "questbase")["gamecount"], 1);
    EXPECT_EQ(Stored(dir, "questbase")["scorehigheasy"], gameover["score"]);
    EXPECT_EQ(BoardRows(dir, "leaderboard_torello_easy"),
              std::vector<long long>{gameover["score"].get<int>()});

    // The next start has it.
    const e2e::RunResult again = Play(dir, Script(dir, {"wait 1", "dump @menu.json", "quit"}));
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const json menu = json::parse(e2e::ReadFile(dir.File("menu.json")));
    EXPECT_EQ(menu["gameCount"], 1);
    EXPECT_EQ(menu["scoreHighEasy"], gameover["score"]);
}

TEST(GameResult, QuittingAtTheContinueWindowKeepsTheGameAsEndedThere) {
    e2e::TempDir dir;
    const e2e::RunResult run = Play(dir, Then(dir, {"dump @continue.json", "quit"}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json atContinue = json::parse(e2e::ReadFile(dir.File("continue.json")));
    ASSERT_EQ(atContinue["stageState"], "SS_Continue");
    EXPECT_EQ(Stored(dir, "questbase")["gamecount"], 1);
    EXPECT_EQ(Stored(dir, "questbase")["scorehigheasy"], atContinue["score"]);
    EXPECT_EQ(Stored(dir, "accumstage")["accumlevel"], 1);
    EXPECT_EQ(BoardRows(dir, "leaderboard_torello_easy").size(), 1u);
}

TEST(GameResult, EveryFinishedGameIsRankedOnceWithItsOwnScore) {
    e2e::TempDir dir;
    // The weak autoplayer loses quickly: several games end in the run.
    const e2e::RunResult run = Play(dir, Script(dir, {"wait 2400", "quit"}), {"--autoplay=new"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each game over's line, by its number (the autoplay's own: the stage's player, which may log
    // a game too, adds its moves).
    std::map<int, long long> byGame;
    const std::regex line(R"(StageAutoPlayer game (\d+): score (\d+), level \d+, lines \d+(\n|$))");
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), line), end; it != end; ++it)
        byGame[std::stoi((*it)[1].str())] = std::stoll((*it)[2].str());
    std::vector<long long> played;
    for (const auto& [game, score] : byGame) played.push_back(score);
    ASSERT_GE(played.size(), 4u) << run.output;
    // A game the quit found at its continue window counts as ended there: one more row.
    const std::vector<long long> rows = BoardRows(dir, "leaderboard_torello_easy");
    ASSERT_GE(rows.size(), played.size());
    EXPECT_LE(rows.size(), played.size() + 1);
    EXPECT_EQ(std::vector<long long>(rows.begin(), rows.begin() + static_cast<long>(played.size())), played);
    EXPECT_EQ(Stored(dir, "questbase")["gamecount"], static_cast<int>(rows.size()));
}

}  // namespace
