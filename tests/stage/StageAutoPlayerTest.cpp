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
    long long totalScore = 0;
    std::vector<int> scores;
};

// A whole headless run in its own runtime: the stage scene, the autoplayer and a fixed step.
RunResult RunAutoplay(uint64_t seed, double seconds, double dt, bool swipe, float thinkSec = -1.0f) {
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
    engine::Random::Seed(seed);
    GameStageManager* stage = nullptr;
    rt.Scenes().Register(2, "GameStage", [&](engine::Scene&) { stage = BuildRecordedStage(&host, screen); });
    rt.Scenes().LoadScene(2);
    rt.Step(0.0);
    auto* player = engine::GameObject::Create("StageAutoPlayer")->AddComponent<StageAutoPlayer>();
    player->stageManager_ = stage;
    if (thinkSec >= 0.0f) player->thinkSec_ = thinkSec;
    RunResult r;
    const long frames = static_cast<long>(seconds / dt);
    int recorded = 0;
    for (long i = 0; i < frames; ++i) {
        rt.Step(dt);
        if (const StageResultData* d = stage->stageData()) r.maxLevel = std::max(r.maxLevel, d->Level);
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

TEST(AutoPlayer, TenMinutesOnEasyFinishGamesScoreAndReachLevelThree) {
    const RunResult r = RunAutoplay(7, 600.0, 0.016666, true);
    EXPECT_GE(r.games, 1);
    EXPECT_GE(r.maxLevel, 3);
    EXPECT_GT(r.totalScore, 0);
    EXPECT_GT(r.moves, 100);
    ::testing::Test::RecordProperty("games", r.games);
    ::testing::Test::RecordProperty("maxLevel", r.maxLevel);
    std::printf("autoplay: %d games, max level %d, total score %lld, %d moves\n", r.games, r.maxLevel,
                r.totalScore, r.moves);
}

TEST(AutoPlayer, TouchModeClearsRowsToo) {
    const RunResult r = RunAutoplay(7, 120.0, 0.016666, false);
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
    const RunResult a = RunAutoplay(7, 300.0, 0.016666, true);
    const RunResult b = RunAutoplay(7, 300.0, 0.016666, true);
    EXPECT_EQ(a.scores, b.scores);
    EXPECT_EQ(a.totalScore, b.totalScore);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.maxLevel, b.maxLevel);
}

}  // namespace
