// A game played by keys in the real executable is kept in the data folder's replays, and
// `--replay FILE` plays it headless to the same end: exit 0 and its score; a replay whose inputs
// were changed ends elsewhere (exit 3, a line saying what differs); a damaged one is refused (2).

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/StageReplay.h"
#include "support/RunGame.h"

namespace {

std::vector<std::string> Replays(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(ReplayRun, AGamePlayedByKeysReplaysHeadlessToItsScoreAndAChangedOneIsToldApart) {
    e2e::TempDir dir;
    std::string script;
    auto key = [&](const std::string& k, const char* wait = "0.3") {
        script += "key " + k + "\nwait " + wait + "\n";
    };
    // Tutorial's Back, the reward's OK, Easy, Ready; then moves, pulls, pushes and a pause until the
    // board overflows; the continue declined.
    script += "wait 1\n";
    key("escape", "1.5");
    key("return", "1");
    key("return", "1");
    key("return", "2");
    const char* moves[] = {"left", "s", "right", "right", "w", "s", "left", "w", "s", "right", "w", "left"};
    for (int round = 0; round < 12; ++round) {
        for (const char* m : moves) key(m, round % 3 == 0 ? "0.2" : "0.45");
        if (round == 4) {
            key("p", "1");
            key("space", "0.5");
        }
    }
    script += "wait 200\n";
    script += "dump " + dir.File("over.json") + "\n";
    key("escape", "2");
    script += "dump " + dir.File("gameover.json") + "\nquit\n";
    e2e::WriteFile(dir.File("script.txt"), script);
    const e2e::RunResult run = e2e::RunGame({"--headless", "--fixed-dt", "0.016666", "--seed", "11",
                                             "--data-dir", dir.Path(), "--script", dir.File("script.txt")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json over =
        nlohmann::json::parse(e2e::ReadFile(dir.File("gameover.json")), nullptr, false);
    ASSERT_TRUE(over.is_object());
    ASSERT_EQ(over["stageState"], "SS_GameOver");
    const int score = over["score"].get<int>();

    const std::vector<std::string> files = Replays(dir.File("replays"));
    ASSERT_EQ(files.size(), 2u) << "the game and the best of Easy";
    const std::string game = files[1].find("/game-") != std::string::npos ? files[1] : files[0];

    e2e::TempDir watch;
    const e2e::RunResult same = e2e::RunGame({"--headless", "--data-dir", watch.Path(), "--replay", game});
    EXPECT_EQ(same.exitCode, 0) << same.output;
    EXPECT_NE(same.output.find("replay: score " + std::to_string(score) + ","), std::string::npos)
        << same.output;
    EXPECT_FALSE(std::filesystem::exists(watch.File("replays/best-easy.torreplay")))
        << "a watched game is not kept as a game of the player's";

    // The same file with every pull made a push instead: another game, told apart at its end.
    StageReplayDecoded d = ReadStageReplayFile(game, StageRulesVersion(), 0);
    ASSERT_TRUE(d.replay) << d.error;
    int changed = 0;
    for (StageReplayFrame& f : d.replay->frames) {
        for (StageInput& in : f.inputs) {
            if (in.kind == StageInputKind::PullDown) {
                in.kind = StageInputKind::PushUp;
                ++changed;
            }
        }
    }
    ASSERT_GT(changed, 0);
    std::string error;
    ASSERT_TRUE(WriteStageReplayFile(dir.File("changed.torreplay"), *d.replay, &error)) << error;
    const e2e::RunResult differs =
        e2e::RunGame({"--headless", "--data-dir", watch.Path(), "--replay", dir.File("changed.torreplay")});
    EXPECT_EQ(differs.exitCode, 3) << differs.output;
    EXPECT_NE(differs.output.find("replay differs from its recording: "), std::string::npos)
        << differs.output;

    // A cut file is refused before anything plays.
    const std::string bytes = e2e::ReadFile(game);
    e2e::WriteFile(dir.File("cut.torreplay"), bytes.substr(0, bytes.size() / 2));
    const e2e::RunResult cut =
        e2e::RunGame({"--headless", "--data-dir", watch.Path(), "--replay", dir.File("cut.torreplay")});
    EXPECT_EQ(cut.exitCode, 2) << cut.output;
    EXPECT_NE(cut.output.find("refused: damaged"), std::string::npos) << cut.output;
}
