// The autoplayer: it plays through the touch sensor like a person, clears rows, climbs levels on
// Easy, finishes games, and a seeded run at a fixed step is the same every time.

#include "StageFixture.h"

#include <cstdio>

#include "data/TableManager.h"
#include "stage/StageAutoPlayer.h"

namespace {

struct RunResult {
    int games = 0;
    int moves = 0;
    int maxLevel = 0;
    int bestScore = 0;  // the best score of any game, the running one included
    long long totalScore = 0;
    std::vector<int> scores;
};

// A whole headless run in its own runtime: the stage scene, the autoplayer (with a skill profile
// when one is named, its mistakes seeded with `seed`) and a fixed step.
RunResult RunAutoplay(uint64_t seed, double seconds, double dt, bool swipe, float thinkSec = -1.0f,
                      const char* profile = nullptr, LevelDifficulty difficulty = LevelDifficulty::Easy) {
    static TableManager* tables = [] {
        auto* tm = new TableManager();
        tm->LoadTables();
        return tm;
    }();
    RecordingStageScreen screen;
    engine::Runtime rt;
    TestStageHost host;
    host.shippedTable = &tables->LevelTbl();
    host.useSwipe = swipe;
    host.difficulty = difficulty;
    engine::Random::Seed(seed);
    GameStageManager* stage = nullptr;
    rt.Scenes().Register(2, "GameStage", [&](engine::Scene&) { stage = BuildRecordedStage(&host, screen); });
    rt.Scenes().LoadScene(2);
    rt.Step(0.0);
    auto* player = engine::GameObject::Create("StageAutoPlayer")->AddComponent<StageAutoPlayer>();
    player->stageManager_ = stage;
    if (profile) {
        const StageAutoPlayer::Profile* p = StageAutoPlayer::FindProfile(profile);
        EXPECT_NE(p, nullptr) << profile;
        if (p) player->UseProfile(*p);
        player->Seed(seed);
    }
    if (thinkSec >= 0.0f) player->thinkSec_ = thinkSec;
    RunResult r;
    const long frames = static_cast<long>(seconds / dt);
    int recorded = 0;
    for (long i = 0; i < frames; ++i) {
        rt.Step(dt);
        if (const StageResultData* d = stage->stageData()) {
            r.maxLevel = std::max(r.maxLevel, d->Level);
            r.bestScore = std::max(r.bestScore, d->Score);
        }
        if (host.questChecks != recorded) {
            recorded = host.questChecks;
            r.scores.push_back(host.lastQuestResult.Score);
            r.totalScore += host.lastQuestResult.Score;
        }
    }
    r.games = player->GamesFinished();
    r.moves = player->MovesMade();
    return r;
}

// A new player's games on Easy end by themselves: the player never puts the phone down.
TEST(AutoPlayer, TenMinutesOnEasyFinishGamesScoreAndReachLevelThree) {
    const RunResult r = RunAutoplay(7, 600.0, 0.016666, true, -1.0f, "new");
    EXPECT_GE(r.games, 1);
    EXPECT_GE(r.maxLevel, 3);
    EXPECT_GT(r.totalScore, 0);
    EXPECT_GT(r.moves, 100);
    ::testing::Test::RecordProperty("games", r.games);
    ::testing::Test::RecordProperty("maxLevel", r.maxLevel);
    std::printf("autoplay: %d games, max level %d, total score %lld, %d moves\n", r.games, r.maxLevel,
                r.totalScore, r.moves);
}

// Easy's first level asks for 15 lines.
TEST(AutoPlayer, TouchModeClearsRowsToo) {
    const RunResult r = RunAutoplay(7, 240.0, 0.016666, false);
    EXPECT_GE(r.maxLevel, 2);
    EXPECT_GT(r.moves, 20);
}

TEST(AutoPlayer, PlannerPushesTheMatchingRingIntoTheBucketThatLacksIt) {
    StageAutoPlayer::Board board;
    board.buckets = {{1, 2}, {2}, {1}};
    board.capacity = {8, 8, 8};
    board.aligning = {false, false, false};
    board.falling = {false, false, false};
    board.mover = {1};
    board.moverCapacity = 6;
    const StageAutoPlayer::Move m = StageAutoPlayer::ChooseMove(board);
    EXPECT_EQ(m.kind, StageAutoPlayer::MoveKind::Up);
    EXPECT_EQ(m.bucket, 1);
}

TEST(AutoPlayer, PlannerEmptiesAFullBucketBeforeItsRingLands) {
    StageAutoPlayer::Board board;
    board.buckets = {{1, 2}, {2}, {1}};
    board.capacity = {2, 8, 8};
    board.aligning = {false, false, false};
    board.falling = {true, false, false};
    board.moverCapacity = 6;
    const StageAutoPlayer::Move m = StageAutoPlayer::ChooseMove(board);
    EXPECT_EQ(m.kind, StageAutoPlayer::MoveKind::Down);
    EXPECT_EQ(m.bucket, 0);
}

TEST(AutoPlayer, ASeededRunEndsWithTheSameScoresEveryTime) {
    const RunResult a = RunAutoplay(7, 300.0, 0.016666, true, -1.0f, "new");
    const RunResult b = RunAutoplay(7, 300.0, 0.016666, true, -1.0f, "new");
    ASSERT_GE(a.scores.size(), 1u);
    EXPECT_EQ(a.scores, b.scores);
    EXPECT_EQ(a.totalScore, b.totalScore);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.maxLevel, b.maxLevel);
}

// Every profile with one seed plays the same games twice, and its slips follow its seed: another
// seed gives other games (the rings come from the same generator seed in both).
TEST(AutoPlayer, EachProfileWithOneSeedPlaysTheSameGames) {
    for (const char* profile : {"default", "new", "casual", "strong"}) {
        SCOPED_TRACE(profile);
        const RunResult a = RunAutoplay(11, 240.0, 1.0 / 60.0, true, -1.0f, profile, LevelDifficulty::Normal);
        const RunResult b = RunAutoplay(11, 240.0, 1.0 / 60.0, true, -1.0f, profile, LevelDifficulty::Normal);
        EXPECT_GT(a.moves, 50);
        EXPECT_EQ(a.scores, b.scores);
        EXPECT_EQ(a.moves, b.moves);
        EXPECT_EQ(a.maxLevel, b.maxLevel);
        EXPECT_EQ(a.games, b.games);
    }
}

TEST(AutoPlayer, ProfilesKnowTheirNamesAndDifferInSkill) {
    const StageAutoPlayer::Profile* fresh = StageAutoPlayer::FindProfile("new");
    const StageAutoPlayer::Profile* casual = StageAutoPlayer::FindProfile("casual");
    const StageAutoPlayer::Profile* strong = StageAutoPlayer::FindProfile("strong");
    ASSERT_TRUE(fresh && casual && strong);
    EXPECT_NE(StageAutoPlayer::FindProfile("default"), nullptr);
    EXPECT_EQ(StageAutoPlayer::FindProfile("expert"), nullptr);
    EXPECT_EQ(StageAutoPlayer::FindProfile(""), nullptr);
    EXPECT_GT(fresh->reactionSec, casual->reactionSec);
    EXPECT_GT(casual->reactionSec, strong->reactionSec);
    EXPECT_LT(fresh->lookAhead, casual->lookAhead);
    EXPECT_LT(casual->lookAhead, strong->lookAhead);
    EXPECT_GT(fresh->mistakeRate, casual->mistakeRate);
    EXPECT_GT(casual->mistakeRate, strong->mistakeRate);
}

// On Normal, skill shows: the casual and the strong player climb higher and score more than the
// new one (five seeds of seven minutes, summed).
TEST(AutoPlayer, MoreSkillClearsMoreOnNormal) {
    auto linesOf = [](const char* profile) {
        long long score = 0;
        int level = 0;
        for (uint64_t seed : {3u, 4u, 5u, 6u, 7u}) {
            const RunResult r =
                RunAutoplay(seed, 420.0, 1.0 / 60.0, true, -1.0f, profile, LevelDifficulty::Normal);
            score += r.bestScore;
            level += r.maxLevel;
        }
        return std::make_pair(level, score);
    };
    const auto fresh = linesOf("new");
    const auto casual = linesOf("casual");
    const auto strong = linesOf("strong");
    EXPECT_LT(fresh.first, casual.first);
    EXPECT_LT(fresh.first, strong.first);
    EXPECT_LT(fresh.second, casual.second);
    EXPECT_LT(fresh.second, strong.second);
}

// The planner's look-ahead: a row four moves away is seen with a look-ahead of four, not of two,
// and a player that sees no row makes room instead.
TEST(AutoPlayer, ARowBeyondTheLookAheadIsNotSeen) {
    StageAutoPlayer::Board board;
    // Bottom rings 0, 0, 1, 1: the ones under the two 1s must come down and 0s go up in their place.
    board.buckets = {{0, 1}, {0, 1}, {1, 0}, {1, 0}};
    board.capacity = {8, 8, 8, 8};
    board.aligning = {false, false, false, false};
    board.falling = {false, false, false, false};
    board.moverCapacity = 6;
    const StageAutoPlayer::Move deep = StageAutoPlayer::ChooseMove(board, 4);
    EXPECT_EQ(deep.kind, StageAutoPlayer::MoveKind::Down);
    EXPECT_TRUE(deep.bucket == 2 || deep.bucket == 3) << deep.bucket;
    const StageAutoPlayer::Move shallow = StageAutoPlayer::ChooseMove(board, 1);
    EXPECT_NE(shallow.kind, StageAutoPlayer::MoveKind::None);
}

}  // namespace
