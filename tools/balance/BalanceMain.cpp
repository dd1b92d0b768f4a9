// torello_balance: plays whole games headless, in this process and at a fixed step of 1/60 s, for
// every difficulty and every skill of player over a set of seeds, and reports how long the games
// last and how far they get: a table on the terminal, a CSV of the same table and a CSV of the
// level reached over time (tools/balance/plot.py draws it). `--check` also holds the figures
// against the targets of doc/balance.md and fails when one is missed.
//
//   torello_balance [--seeds N] [--first-seed N] [--max-minutes M] [--out DIR] [--check]
//
// A game here is one board: it ends at the first overflow (no continue), or at --max-minutes.
// The idle player never touches the board.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/ItemTable.h"
#include "data/TableManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "kestrel/util/LogWrapper.h"
#include "shell/art/GameArt.h"
#include "shell/stagescreen/GameStageScene.h"
#include "stage/GameStageManager.h"
#include "stage/StageAutoPlayer.h"
#include "stage/StageResultData.h"
#include "stage/StandaloneStageHost.h"

namespace {

// Simulated time, not wall-clock time: the loop in PlayOne passes this same step to every frame,
// so a slow machine plays the same game, just later.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kSampleSec = 5.0f;  // the level curve's step

// Result of one board, copied from the stage's data when play stops. The numbers stay zero if the
// stage had no data by then.
struct Game {
    float seconds = 0.0f;
    int level = 0;
    int lines = 0;
    int score = 0;
    int gold = 0;
    // Entry k is taken on the first frame whose play clock has reached k * 5 s, so the size also
    // tells how long the game ran: one that ends at 12.3 s holds three entries, for 0, 5 and 10 s.
    std::vector<int> levelAt;  // level at every kSampleSec of play
};

struct Options {
    int seeds = 12;
    uint64_t firstSeed = 1;
    double maxMinutes = 20.0;
    std::string out;
    bool check = false;
};

// Plays one game on a host, runtime and stage built just for it. The random generator is seeded
// before the stage exists, so draws made while the scene is built also come from the seed. The
// host is declared before the runtime because the scene is handed a pointer to it: locals are
// destroyed in reverse order, so the runtime goes first.
Game PlayOne(const LevelTable& levels, LevelDifficulty difficulty, const std::string& profile, uint64_t seed,
             double maxSec) {
    engine::Random::Seed(seed);
    StandaloneStageHost host(levels);
    host.difficulty = difficulty;
    engine::Runtime rt;
    GameStageManager* stage = nullptr;
    // stage is filled in through the captured reference when this builder runs. It is dereferenced
    // in the loop below, so the scene has to be loaded by then.
    rt.Scenes().Register(2, "GameStage", [&](engine::Scene& s) { stage = BuildGameStageScene(s, &host); });
    rt.Scenes().LoadScene(2);
    rt.Step(0.0);
    // Idle is not a profile: for it no player object is made at all. Any other name must be one
    // FindProfile knows, since its result is dereferenced without a test; the names come from the
    // fixed list in main.
    if (profile != "idle") {
        auto* player = engine::GameObject::Create("StageAutoPlayer")->AddComponent<StageAutoPlayer>();
        player->stageManager_ = stage;
        player->UseProfile(*StageAutoPlayer::FindProfile(profile));
        player->Seed(seed);
        // With continues off, an overflow ends the game, which keeps the result to one board.
        player->useContinue_ = false;
    }
    Game g;
    // Upper bound on frames, so the loop ends even if the play clock stalls. At 20 minutes it is
    // about 72000 frames plus 600, and those extra 10 s make room for frames in which PlaySeconds
    // does not advance.
    const long frameLimit = static_cast<long>(maxSec / kFrame) + 600;
    for (long i = 0; i < frameLimit; ++i) {
        rt.Step(kFrame);
        const StageState s = stage->State();
        const StageResultData* d = stage->stageData();
        // Until the stage has data there is no clock to read, so neither the sampling nor the end
        // test runs.
        if (!d) continue;
        // At a clock of 0 the first entry is due at once, as 0 >= 5 * 0. A loop rather than a
        // single test fills every slot if the clock passes several sample times in one frame.
        // Sampling comes before the end test, so the last frame counts too.
        while (d->PlaySeconds >= kSampleSec * static_cast<float>(g.levelAt.size()))
            g.levelAt.push_back(d->Level);
        if (s == StageState::SS_Fail || s == StageState::SS_Continue || s == StageState::SS_GameOver ||
            d->PlaySeconds >= maxSec)
            break;
    }
    // A game stopped by the time limit reports roughly that limit as its length, so a median near
    // the limit means "at least this long".
    if (const StageResultData* d = stage->stageData()) {
        g.seconds = d->PlaySeconds;
        g.level = d->Level;
        g.lines = d->TotalLines;
        g.score = d->Score;
        g.gold = d->GainGold;
    }
    return g;
}

// The value at fraction q of the sorted values (nearest rank).
double Quantile(std::vector<double> v, double q) {
    // Without this, size() - 1 below would wrap around to a huge index.
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    // The result is one of the measured values, not a blend of two. For 12 values the median is
    // 0.5 * 11 = 5.5, rounded to index 6; the 10th percentile is 1.1, index 1; the 90th is 9.9,
    // index 10.
    const size_t i = static_cast<size_t>(std::lround(q * static_cast<double>(v.size() - 1)));
    return v[std::min(i, v.size() - 1)];
}

// Spread of one measure over a cell's games; low and high are the 10th and 90th percentiles.
struct Figure {
    double median = 0, low = 0, high = 0, max = 0;
};

// Reduces one field of every game to a Figure. field is any callable that takes a Game and returns
// a number. Quantile sorts its own copy, so v keeps its order from call to call.
template <typename F>
Figure Measure(const std::vector<Game>& games, F field) {
    std::vector<double> v;
    for (const Game& g : games) v.push_back(static_cast<double>(field(g)));
    Figure f;
    f.median = Quantile(v, 0.5);
    f.low = Quantile(v, 0.1);
    f.high = Quantile(v, 0.9);
    f.max = v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    return f;
}

// One row of the report. The games are kept beside their figures because the level curve needs
// each game's samples. main fills this with a positional brace list, so a change in field order
// has to be made there too.
struct Cell {
    LevelDifficulty difficulty;
    std::string profile;
    std::vector<Game> games;
    Figure seconds, level, lines, score, gold;
};

const char* Name(LevelDifficulty d) {
    switch (d) {
        case LevelDifficulty::Easy:
            return "Easy";
        case LevelDifficulty::Normal:
            return "Normal";
        case LevelDifficulty::Hard:
            return "Hard";
        default:
            return "None";
    }
}

// Gives "median (low-high)", such as "312 (180-640)". The format arrives as a run-time string,
// hence fmt::runtime; fmt then checks it during the call and throws if it is malformed.
std::string Span(const Figure& f, const char* format) {
    return fmt::format(fmt::runtime(format), f.median) + " (" + fmt::format(fmt::runtime(format), f.low) +
           "-" + fmt::format(fmt::runtime(format), f.high) + ")";
}

// Fills o from the command line. Returns false after printing the usage text if an option is
// unknown or lacks its value.
bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value it returns. Each branch compares the name first, so the value is
        // consumed just by the option it belongs to. An option at the very end gets null, matches
        // no branch and lands in the usage text.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--check") {
            o.check = true;
        } else if (a == "--seeds" && (v = next())) {
            // atoi gives 0 for text that is not a number, which becomes 1 here, so every cell has
            // at least one game.
            o.seeds = std::max(1, std::atoi(v));
        } else if (a == "--first-seed" && (v = next())) {
            o.firstSeed = std::strtoull(v, nullptr, 10);
        } else if (a == "--max-minutes" && (v = next())) {
            o.maxMinutes = std::max(0.1, std::atof(v));
        } else if (a == "--out" && (v = next())) {
            o.out = v;
        } else {
            std::fprintf(stderr,
                         "usage: torello_balance [--seeds N] [--first-seed N] [--max-minutes M] [--out DIR] "
                         "[--check]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

// Exit code: 0 when the report is done or all targets are met, 1 when --check misses a target, 2
// for bad arguments.
int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) return 2;
    engine::Log::SetConsoleEnabled(false);
    // The tables' load summaries go to stderr: stdout is the report.
    LogWrapper::Instance().SetExtLogFunc([](const std::string& line) { std::fputs(line.c_str(), stderr); });
    TableManager tables;
    tables.LoadTables();
    // A named local, so it lives until main returns and spans all the games; an unnamed temporary
    // would be destroyed at the end of this statement.
    const GameArt::Installation art;  // the stage screen's pictures, as at the game's start

    const std::vector<LevelDifficulty> difficulties = {LevelDifficulty::Easy, LevelDifficulty::Normal,
                                                       LevelDifficulty::Hard};
    const std::vector<std::string> profiles = {"idle", "new", "casual", "strong"};
    std::vector<Cell> cells;
    for (LevelDifficulty d : difficulties) {
        for (const std::string& p : profiles) {
            Cell c{d, p, {}, {}, {}, {}, {}, {}};
            // Each cell plays the same seeds, so rows differ by difficulty and player rather than
            // by seed. By default these are seeds 1 to 12, which makes 3 * 4 * 12 = 144 games.
            for (int s = 0; s < opt.seeds; ++s)
                c.games.push_back(PlayOne(tables.LevelTbl(), d, p, opt.firstSeed + static_cast<uint64_t>(s),
                                          opt.maxMinutes * 60.0));
            // Each measure is ranked by itself, so the median level and the median score of a row
            // may come from different games.
            c.seconds = Measure(c.games, [](const Game& g) { return g.seconds; });
            c.level = Measure(c.games, [](const Game& g) { return g.level; });
            c.lines = Measure(c.games, [](const Game& g) { return g.lines; });
            c.score = Measure(c.games, [](const Game& g) { return g.score; });
            c.gold = Measure(c.games, [](const Game& g) { return g.gold; });
            cells.push_back(std::move(c));
        }
    }

    std::printf("Balance: %d seeds from %llu, one board a game (no continue), at most %.0f minutes.\n",
                opt.seeds, static_cast<unsigned long long>(opt.firstSeed), opt.maxMinutes);
    std::printf("Median (10th-90th percentile).\n\n");
    std::printf("| difficulty | player | game length, s | level | lines | score | gold |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Cell& c : cells) {
        // The strings returned by Span live until the end of this statement, which keeps their
        // c_str() pointers valid during the printf.
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", Name(c.difficulty), c.profile.c_str(),
                    Span(c.seconds, "{:.0f}").c_str(), Span(c.level, "{:.0f}").c_str(),
                    Span(c.lines, "{:.0f}").c_str(), Span(c.score, "{:.0f}").c_str(),
                    Span(c.gold, "{:.0f}").c_str());
    }

    if (!opt.out.empty()) {
        // Creates missing parent directories as well, and throws if that fails.
        std::filesystem::create_directories(opt.out);
        std::ofstream summary(opt.out + "/balance.csv");
        summary
            << "difficulty,profile,seconds_median,seconds_p10,seconds_p90,level_median,level_p10,level_p90,"
               "lines_median,lines_max,score_median,gold_median\n";
        for (const Cell& c : cells) {
            // The order must match the header above. Lines are given as median and maximum, unlike
            // seconds and level, which carry percentiles.
            summary << fmt::format("{},{},{:.1f},{:.1f},{:.1f},{},{},{},{},{},{},{}\n", Name(c.difficulty),
                                   c.profile, c.seconds.median, c.seconds.low, c.seconds.high, c.level.median,
                                   c.level.low, c.level.high, c.lines.median, c.lines.max, c.score.median,
                                   c.gold.median);
        }
        // Level over time: the median over the games still running at each moment.
        std::ofstream curve(opt.out + "/levels.csv");
        curve << "difficulty,profile,seconds,level_median,games_running\n";
        for (const Cell& c : cells) {
            for (size_t k = 0;; ++k) {
                std::vector<double> at;
                for (const Game& g : c.games) {
                    if (k < g.levelAt.size()) at.push_back(g.levelAt[k]);
                }
                // The curve stops once fewer than half the games are still running, where a few
                // long games would decide the median. With 12 games, 6 still give a row and 5 end
                // it. The empty test matters for a cell without games, where 0 < 0 is false and
                // the loop would have no end.
                if (at.size() * 2 < c.games.size() || at.empty()) break;
                curve << fmt::format("{},{},{:.0f},{},{}\n", Name(c.difficulty), c.profile,
                                     kSampleSec * static_cast<float>(k), Quantile(at, 0.5), at.size());
            }
        }
    }

    if (!opt.check) return 0;

    // The targets of doc/balance.md.
    int failed = 0;
    // Prints the verdict and counts a miss without stopping, so one run shows every target.
    auto target = [&](bool ok, const std::string& what) {
        std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
        if (!ok) ++failed;
    };
    // The references handed out stay valid because cells is not changed after the games are
    // played. Every pair asked for below is in the two lists above, so the search finds it.
    auto cell = [&](LevelDifficulty d, const std::string& p) -> const Cell& {
        for (const Cell& c : cells) {
            if (c.difficulty == d && c.profile == p) return c;
        }
        return cells.front();
    };
    std::printf("\n");
    for (LevelDifficulty d : difficulties) {
        const Cell& idle = cell(d, "idle");
        // The limits apply to the 90th percentile, not the maximum: with 12 games that is the
        // eleventh in order, so a single longer game does not miss the target.
        target(
            idle.seconds.high <= 75.0 && idle.lines.median <= 2 && idle.lines.high <= 3,
            fmt::format("{}: an idle player loses within about a minute ({:.0f} s in nine games of ten) and "
                        "clears a line or two ({:.0f}; {:.0f} in nine games of ten, at most 3)",
                        Name(d), idle.seconds.high, idle.lines.median, idle.lines.high));
    }
    const Cell& newEasy = cell(LevelDifficulty::Easy, "new");
    target(
        newEasy.seconds.median >= 180.0 && newEasy.level.median >= 2 && newEasy.level.median <= 5,
        fmt::format("Easy: a new player's game lasts several minutes ({:.0f} s) and reaches a level or two "
                    "beyond the first (level {:.0f})",
                    newEasy.seconds.median, newEasy.level.median));
    const Cell& casualNormal = cell(LevelDifficulty::Normal, "casual");
    const LevelData* first = tables.LevelTbl().GetLevelData(LevelDifficulty::Normal, 1);
    // The median is the level of an actual game, so the cast drops no fraction. The lookup may
    // give null, which the condition tests before any field is read and the message replaces with
    // zeros.
    const LevelData* reached =
        tables.LevelTbl().GetLevelData(LevelDifficulty::Normal, static_cast<int>(casualNormal.level.median));
    target(
        casualNormal.level.median >= 6 && first && reached && reached->torusKinds_ > first->torusKinds_ &&
            reached->xSpeed_ > first->xSpeed_,
        fmt::format("Normal: a casual player climbs five levels or more (level {:.0f}) and sees more colours "
                    "and speed ({} colours, x{:.2f})",
                    casualNormal.level.median, reached ? reached->torusKinds_ : 0,
                    reached ? reached->xSpeed_ : 0.0f));
    const Cell& strongHard = cell(LevelDifficulty::Hard, "strong");
    target(strongHard.seconds.median >= 120.0 && strongHard.seconds.median <= 600.0,
           fmt::format("Hard: a strong player is tested within the first minutes (game of {:.0f} s, "
                       "between 2 and 10 minutes)",
                       strongHard.seconds.median));
    // Neighbouring difficulties: the next one is harder but not a wall.
    for (const std::string& p : {std::string("new"), std::string("casual"), std::string("strong")}) {
        for (size_t i = 0; i + 1 < difficulties.size(); ++i) {
            const Cell& a = cell(difficulties[i], p);
            const Cell& b = cell(difficulties[i + 1], p);
            // A median of 0 gives ratio 0, which misses the lower bound instead of dividing by
            // zero. Otherwise 400 s on one difficulty and 300 s on the next give 0.75, printed as
            // 75 %.
            const double ratio = a.seconds.median > 0 ? b.seconds.median / a.seconds.median : 0.0;
            target(ratio >= 0.2 && ratio <= 1.05,
                   fmt::format("{} to {}, {} player: the game lasts {:.0f} % as long (20 % to 105 %)",
                               Name(difficulties[i]), Name(difficulties[i + 1]), p, 100.0 * ratio));
        }
    }
    // Neighbouring levels: every step is small.
    for (LevelDifficulty d : difficulties) {
        const LevelGroup* group = nullptr;
        for (const LevelGroup& g : tables.LevelTbl().levelGroupList_) {
            if (g.lvDifficulty_ == d) group = &g;
        }
        // A difficulty without a group in the table counts as a miss, and the loop below is then
        // skipped.
        bool smooth = group != nullptr;
        float worst = 0.0f;
        for (size_t i = 1; group && i < group->levelList_.size(); ++i) {
            const LevelData& a = group->levelList_[i - 1];
            const LevelData& b = group->levelList_[i];
            // Relative rise in speed: from 1.0 to 1.08 is 0.08. As worst starts at 0, levels that
            // slow down leave it alone.
            const float speedStep = b.xSpeed_ / a.xSpeed_ - 1.0f;
            worst = std::max(worst, speedStep);
            // The differences are signed, so fewer colours or fewer lines than the level before
            // pass. The bucket count, though, has to stay the same through the whole group.
            if (speedStep > 0.1f || b.torusKinds_ - a.torusKinds_ > 1 || b.lines_ - a.lines_ > 2 ||
                b.bucketCount_ != a.bucketCount_)
                smooth = false;
        }
        target(smooth,
               fmt::format("{}: level to level, speed up at most 10 % ({:.1f} %), one colour, two lines",
                           Name(d), 100.0f * worst));
    }
    // Prices against the gold a game earns.
    int cheapest = 1 << 30, dearest = 0;
    for (const ItemData& item : tables.ItemTbl().ItemList()) {
        cheapest = std::min(cheapest, item.price_);
        dearest = std::max(dearest, item.price_);
    }
    const double newGold = newEasy.gold.median;
    const double casualGold = casualNormal.gold.median;
    const double strongGold = cell(LevelDifficulty::Normal, "strong").gold.median;
    target(
        cheapest <= 2.0 * newGold + 1e-9,
        fmt::format("the cheapest item ({} gold) costs at most two of a new player's Easy games ({:.0f} gold "
                    "each)",
                    cheapest, newGold));
    // The price must lie between one and three median games: at 200 gold a game, from 200 to 600.
    // The gold is from strong games on Normal, not the Hard ones checked earlier.
    target(dearest <= 3.0 * strongGold + 1e-9 && dearest >= strongGold,
           fmt::format("the dearest item ({} gold) costs one to three strong Normal games ({:.0f} gold each)",
                       dearest, strongGold));
    const int continuePrice = GameStageManager::ConstDefine.continueCost;
    target(continuePrice >= casualGold && continuePrice <= 4.0 * casualGold + 1e-9,
           fmt::format("the continue ({} gold) costs one to four casual Normal games ({:.0f} gold each)",
                       continuePrice, casualGold));
    std::printf("%d target(s) missed\n", failed);
    return failed == 0 ? 0 : 1;
}
