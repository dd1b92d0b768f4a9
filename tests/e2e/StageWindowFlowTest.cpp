// The real executable, headless, tapped through the game scene's windows: after a game over,
// New game and the item selection's X twice still leave a window whose keys work, and taps alone
// reach the main menu. The dump's `windows` and `moverColumn` follow what is on the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace {

using nlohmann::json;

// Places on the 720x1280 reference screen.
constexpr const char* kEndGame = "tap 360 892";     // the continue window's "End game"
constexpr const char* kNewGame = "tap 360 872";     // the game-over window's "New game"
constexpr const char* kMainMenu = "tap 360 976";    // the game-over window's "Main menu"
constexpr const char* kCloseItems = "tap 672 108";  // the item selection's X

std::string Script(const e2e::TempDir& dir, std::initializer_list<std::string> lines) {
    std::string out;
    for (std::string line : lines) {
        if (const size_t at = line.find('@'); at != std::string::npos)
            line = line.substr(0, at) + dir.File(line.substr(at + 1));
        out += line + '\n';
    }
    return out;
}

json ReadDump(const e2e::TempDir& dir, const std::string& name) {
    return json::parse(e2e::ReadFile(dir.File(name)), nullptr, false);
}

TEST(StageWindowFlow, GameOverNewGameCloseTwiceThenTapsReachTheMainMenu) {
    e2e::TempDir dir;
    // To the first overflow of an Easy game nobody plays (the tutorial and the menu by call).
    const std::string script = Script(dir, {"wait 0.5",
                                            "call Tutorial.OnBackButtonClick",
                                            "wait 1",
                                            "call MainMenuCanvas.OnEasyButtonClick",
                                            "wait 0.5",
                                            "call ShopItemGroup.OnReadyButtonClick",
                                            "call MainMenuCanvas.OnReadyButtonClick",
                                            "wait 1",
                                            "key Left",
                                            "wait 0.2",
                                            "dump @play.json",
                                            "wait 240",
                                            "dump @continue.json",
                                            kEndGame,
                                            "wait 2",
                                            "dump @gameover.json",
                                            kNewGame,
                                            "wait 1",
                                            "dump @items1.json",
                                            kCloseItems,
                                            "wait 1",
                                            "dump @closed1.json",
                                            kNewGame,
                                            "wait 1",
                                            "dump @items2.json",
                                            kCloseItems,
                                            "wait 1",
                                            "dump @closed2.json",
                                            kMainMenu,
                                            "wait 2",
                                            "dump @menu.json",
                                            "quit"});
    e2e::WriteFile(dir.File("script.txt"), script);
    const e2e::RunResult run = e2e::RunGame({"--headless", "--fixed-dt", "0.016666", "--seed", "7",
                                             "--data-dir", dir.Path(), "--script", dir.File("script.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const json play = ReadDump(dir, "play.json");
    EXPECT_EQ(play["stageState"], "SS_Play");
    EXPECT_EQ(play["windows"], json::array());
    ASSERT_TRUE(play["moverColumn"].is_number_integer()) << play.dump();
    EXPECT_GE(play["moverColumn"].get<int>(), 0);

    const json cont = ReadDump(dir, "continue.json");
    EXPECT_EQ(cont["stageState"], "SS_Continue");
    EXPECT_EQ(cont["windows"], json::array({"ContinueWindow"}));
    EXPECT_EQ(cont["moverColumn"], nullptr) << "outside play";

    const json over = ReadDump(dir, "gameover.json");
    EXPECT_EQ(over["stageState"], "SS_GameOver");
    EXPECT_EQ(over["windows"], json::array({"GameOverWindow"}));

    for (const char* name : {"items1.json", "items2.json"}) {
        const json items = ReadDump(dir, name);
        EXPECT_EQ(items["stageState"], "SS_End") << name;
        ASSERT_FALSE(items["windows"].empty()) << name;
        EXPECT_EQ(items["windows"][0], "ShopItemGroup") << "the item selection on top: " << name;
    }
    for (const char* name : {"closed1.json", "closed2.json"}) {
        const json closed = ReadDump(dir, name);
        EXPECT_EQ(closed["stageState"], "SS_End") << name;
        EXPECT_EQ(closed["windows"], json::array({"GameOverWindow"}))
            << "back to a window that works: " << name;
    }

    const json menu = ReadDump(dir, "menu.json");
    EXPECT_EQ(menu["scene"], "MainMenu");
    EXPECT_EQ(menu["stageState"], nullptr);
    EXPECT_EQ(menu["moverColumn"], nullptr);
    EXPECT_EQ(menu["gameCount"], 1);
}

}  // namespace

namespace {

int CountLines(const std::string& text, const std::string& prefix) {
    int n = 0;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) ++n;
    return n;
}

// Every game of an autoplay run is counted and pictured, also when each game has a stage scene of
// its own (the stage's result serials start again in each).
// A new player's games end by themselves within minutes, so a long run sees several game overs.
TEST(AutoplayRun, CountsAndScreenshotsEveryGameOver) {
    e2e::TempDir dir;
    const e2e::RunResult run = e2e::RunGame({"--headless", "--fixed-dt", "0.05", "--seed", "3", "--data-dir",
                                             dir.Path(), "--autoplay=new", "--seconds", "1500"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const int ended = CountLines(run.output, "Analytics event StageEnd_Easy");
    ASSERT_GE(ended, 3) << run.output;
    EXPECT_EQ(CountLines(run.output, "StageAutoPlayer game "), ended);
    EXPECT_NE(run.output.find("autoplay: games played " + std::to_string(ended) + ","), std::string::npos)
        << run.output;
    for (int game = 1; game <= ended; ++game) {
        EXPECT_TRUE(std::filesystem::exists(dir.File("autoplay-gameover-" + std::to_string(game) + ".png")))
            << game;
    }
}

}  // namespace
