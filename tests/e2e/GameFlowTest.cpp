// The real executable, headless, driven by scripts: what a player's first start, a first game
// with a continue, and the stored progress look like afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "support/RunGame.h"

namespace {

using nlohmann::json;

const char* const kSavedGameKeys[] = {"saveddate", "player", "questbase", "questclear", "accumstage"};

json ReadDump(const e2e::TempDir& dir, const std::string& name) {
    const std::string text = e2e::ReadFile(dir.File(name));
    return json::parse(text, nullptr, false);
}

// A script from its lines; "@name" stands for the file `name` in the data folder.
std::string Script(const e2e::TempDir& dir, std::initializer_list<std::string> lines) {
    std::string out;
    for (std::string line : lines) {
        if (const size_t at = line.find('@'); at != std::string::npos) {
            line = line.substr(0, at) + dir.File(line.substr(at + 1));
        }
        out += line;
        out += '\n';
    }
    return out;
}

e2e::RunResult Play(const e2e::TempDir& dir, const std::string& script) {
    e2e::WriteFile(dir.File("script.txt"), script);
    return e2e::RunGame({"--headless", "--fixed-dt", "0.016666", "--seed", "7", "--data-dir", dir.Path(),
                         "--script", dir.File("script.txt")});
}

TEST(GameFlow, FirstStartTeachesThenBackCompletesTheTutorialAndTheNextStartOpensTheMenu) {
    e2e::TempDir dir;
    const e2e::RunResult first =
        Play(dir, Script(dir, {"wait 1", "dump @a.json", "call Tutorial.OnBackButtonClick", "wait 1",
                               "dump @b.json", "quit"}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const json a = ReadDump(dir, "a.json");
    EXPECT_EQ(a["scene"], "Tutorial");
    EXPECT_EQ(a["tutorial"], false);
    const json b = ReadDump(dir, "b.json");
    EXPECT_EQ(b["scene"], "MainMenu");
    EXPECT_EQ(b["tutorial"], true);
    EXPECT_EQ(b["gold"], 300);
    for (const char* key : kSavedGameKeys) EXPECT_TRUE(e2e::ReadPref(dir.File("prefs.sqlite3"), key)) << key;
    EXPECT_TRUE(e2e::ReadPref(dir.File("prefs.sqlite3"), "settings"));

    const e2e::RunResult second = Play(dir, Script(dir, {"wait 1", "dump @c.json", "quit"}));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(ReadDump(dir, "c.json")["scene"], "MainMenu");
}

TEST(GameFlow, OverflowContinueOverflowAgainGameOverAndBackToTheMenu) {
    e2e::TempDir dir;
    // The first start: through the tutorial to the menu (300 gold), then an Easy game without items
    // in which nobody moves, so the buckets overflow; a continue for 200 gold, and the next overflow
    // ends the game.
    const e2e::RunResult run = Play(
        dir,
        Script(dir, {"wait 0.5", "call Tutorial.OnBackButtonClick", "wait 1",
                     "call MainMenuCanvas.OnEasyButtonClick", "wait 0.5",
                     "call ShopItemGroup.OnReadyButtonClick", "call MainMenuCanvas.OnReadyButtonClick",
                     "wait 240", "dump @overflow1.json", "call GameStageManager.OnContinueButtonClick",
                     "wait 1", "dump @continued.json", "wait 240", "dump @gameover.json",
                     "call GameStageManager.OnMainMenuButtonClick", "wait 2", "dump @menu.json", "quit"}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const json overflow1 = ReadDump(dir, "overflow1.json");
    EXPECT_EQ(overflow1["scene"], "GameStage");
    EXPECT_EQ(overflow1["stageState"], "SS_Continue");
    EXPECT_EQ(overflow1["gold"], 300);
    const json continued = ReadDump(dir, "continued.json");
    EXPECT_EQ(continued["stageState"], "SS_Play");
    EXPECT_EQ(continued["gold"], 100);  // the continue costs 200
    // One continue a game: the second overflow ends it.
    const json gameover = ReadDump(dir, "gameover.json");
    EXPECT_EQ(gameover["stageState"], "SS_GameOver");
    const json menu = ReadDump(dir, "menu.json");
    EXPECT_EQ(menu["scene"], "MainMenu");
    EXPECT_EQ(menu["stageState"], nullptr);
    EXPECT_EQ(menu["gameCount"], 1);
    // The gold rings of the game are paid when it ends.
    EXPECT_GE(menu["gold"].get<int>(), 100);
    EXPECT_EQ(menu["scoreHighEasy"], gameover["score"]);
    EXPECT_EQ(menu["scoreHigh"], gameover["score"]);

    // What is stored agrees with what the menu shows.
    const auto player = e2e::ReadPref(dir.File("prefs.sqlite3"), "player");
    ASSERT_TRUE(player);
    EXPECT_EQ(json::parse(*player)["gold"], menu["gold"]);
    const auto base = e2e::ReadPref(dir.File("prefs.sqlite3"), "questbase");
    ASSERT_TRUE(base);
    EXPECT_EQ(json::parse(*base)["gamecount"], 1);
    for (const char* key : kSavedGameKeys) EXPECT_TRUE(e2e::ReadPref(dir.File("prefs.sqlite3"), key)) << key;
    EXPECT_TRUE(e2e::ReadPref(dir.File("prefs.sqlite3"), "settings"));
}

TEST(GameFlow, ABadScriptLineStopsTheRunWithItsNumber) {
    e2e::TempDir dir;
    const e2e::RunResult run = Play(dir, "wait 0.1\njump 3\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("script line 2"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// Every file of the art cache with its last write time.
std::map<std::string, std::filesystem::file_time_type> CacheFiles(const e2e::TempDir& dir) {
    std::map<std::string, std::filesystem::file_time_type> files;
    const std::filesystem::path root = dir.File("cache/art");
    if (!std::filesystem::exists(root)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[e.path().lexically_relative(root).string()] = e.last_write_time();
    return files;
}

TEST(GameFlow, TheSecondStartReadsTheArtBackAndLooksTheSame) {
    e2e::TempDir dir;
    const e2e::RunResult first = Play(dir, Script(dir, {"wait 1", "screenshot @first.png", "quit"}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const auto drawn = CacheFiles(dir);
    EXPECT_GE(drawn.size(), 40u) << "the pictures and sounds of the first screens are kept";

    const e2e::RunResult second = Play(dir, Script(dir, {"wait 1", "screenshot @second.png", "quit"}));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(CacheFiles(dir), drawn) << "nothing was drawn or written again";

    auto a = engine::Texture::Load(dir.File("first.png"));
    auto b = engine::Texture::Load(dir.File("second.png"));
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->width(), b->width());
    ASSERT_EQ(a->height(), b->height());
    int differing = 0;
    for (int y = 0; y < a->height(); ++y)
        for (int x = 0; x < a->width(); ++x) differing += a->GetPixel8(x, y) == b->GetPixel8(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0);
}

}  // namespace
