// `torello --headless --autoplay=new` as a soak run: ten minutes of game time at a fixed step with a
// seed finish games, score, reach level 3 or more, and end the same way every time.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/RunGame.h"

namespace {

struct Game {
    int score = 0;
    int level = 0;
};

std::vector<Game> Games(const std::string& output) {
    std::vector<Game> games;
    const std::regex line(R"(StageAutoPlayer game \d+: score (\d+), level (\d+),)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it) {
        games.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
    }
    return games;
}

TEST(StageAutoplayRun, TenSeededMinutesOnEasyFinishGamesAndRepeatExactly) {
    // Each run starts from a fresh data folder: the same start, the same seed, the same game.
    auto args = [](const std::string& dataDir) {
        // A new player's games end by themselves; the other profiles can outlast ten minutes of Easy.
        return std::vector<std::string>{"--headless", "--autoplay=new", "--seed", "7",          "--fixed-dt",
                                        "0.016666",   "--seconds",      "600",    "--data-dir", dataDir};
    };
    e2e::TempDir data;
    const e2e::RunResult first = e2e::RunGame(args(data.Path()), 300);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::vector<Game> games = Games(first.output);
    ASSERT_GE(games.size(), 1u) << first.output;
    int best = 0, highest = 0;
    for (const Game& g : games) {
        best = std::max(best, g.score);
        highest = std::max(highest, g.level);
    }
    EXPECT_GT(best, 0);
    EXPECT_GE(highest, 3);

    e2e::TempDir data2;
    const e2e::RunResult second = e2e::RunGame(args(data2.Path()), 300);
    ASSERT_EQ(second.exitCode, 0);
    const std::vector<Game> again = Games(second.output);
    ASSERT_EQ(again.size(), games.size());
    for (size_t i = 0; i < games.size(); ++i) {
        EXPECT_EQ(again[i].score, games[i].score) << "game " << i + 1;
        EXPECT_EQ(again[i].level, games[i].level) << "game " << i + 1;
    }
}

}  // namespace
