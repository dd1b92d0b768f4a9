// Replays: a game recorded as the stage received its input plays again to the same score, rows and
// board, whatever the clock of the run that plays it; the file keeps it compact and refuses what
// it cannot play.

#include "StageFixture.h"

#include <cstdio>
#include <fstream>
#include <memory>

#include "../support/TempDir.h"
#include "data/TableManager.h"
#include "stage/StageAutoPlayer.h"
#include "stage/StageReplay.h"

namespace {

const TableManager& Tables() {
    static TableManager* tables = [] {
        auto* tm = new TableManager();
        tm->LoadTables();
        return tm;
    }();
    return *tables;
}

class RecordingHost : public TestStageHost {
  public:
    std::vector<StageReplay> recorded;
    void GameRecorded(const StageReplay& replay) override { recorded.push_back(replay); }
};

// A run of the autoplayer in its own runtime until it has finished `games` games (or `seconds`
// passed); each frame's step wobbles as a real clock's does.
std::vector<StageReplay> RecordAutoplay(const StageAutoPlayer::Profile& profile, uint64_t seed,
                                        LevelDifficulty difficulty, double seconds, size_t games = 2) {
    RecordingStageScreen screen;
    engine::Runtime rt;
    RecordingHost host;
    host.shippedTable = &Tables().LevelTbl();
    host.difficulty = difficulty;
    host.useSwipe = seed % 2 == 0;
    host.gold = seed % 3 == 0 ? 400 : 0;  // some games buy a continue or two
    engine::Random::Seed(seed);
    GameStageManager* stage = nullptr;
    rt.Scenes().Register(2, "GameStage", [&](engine::Scene&) { stage = BuildRecordedStage(&host, screen); });
    rt.Scenes().LoadScene(2);
    rt.Step(0.0);
    auto* player = engine::GameObject::Create("StageAutoPlayer")->AddComponent<StageAutoPlayer>();
    player->stageManager_ = stage;
    player->UseProfile(profile);
    player->Seed(seed);
    player->menuDelaySec_ = 0.3f;
    double t = 0.0;
    for (long i = 0; t < seconds && host.recorded.size() < games; ++i) {
        const double dt =
            1.0 / 60.0 + static_cast<double>((i * 7919 + static_cast<long>(seed)) % 11 - 5) * 4e-4;
        rt.Step(dt);
        t += dt;
    }
    return std::move(host.recorded);
}

struct Played {
    const GameStageManager::Playback* playback = nullptr;
    StageReplayResult result;
    std::string mismatch;
    bool ended = false;
};

// Plays a replay in a fresh runtime stepped at `dt` (any step: the replay steps the stage itself).
Played PlayBack(const StageReplay& replay, double dt) {
    RecordingStageScreen screen;
    engine::Runtime rt;
    TestStageHost host;
    host.shippedTable = &Tables().LevelTbl();
    host.difficulty = static_cast<LevelDifficulty>(replay.header.difficulty);
    host.useSwipe = replay.header.inputType == static_cast<int>(InputType::Swipe);
    host.swipeDistance = replay.header.swipeDistance;
    host.flickSensitivity = replay.header.flickSensitivity;
    host.gold = 1 << 30;
    engine::Random::Seed(12345);  // whatever the shared generator holds, the replay's rings are its own
    GameStageManager* stage = nullptr;
    rt.Scenes().Register(2, "GameStage", [&](engine::Scene&) {
        stage = BuildRecordedStage(&host, screen);
        stage->SetPlayback(std::make_shared<StageReplay>(replay));
    });
    rt.Scenes().LoadScene(2);
    for (size_t i = 0; i < replay.frames.size() + 10; ++i) {
        rt.Step(dt);
        if (stage->playback()->ended) break;
    }
    Played p;
    p.ended = stage->playback()->ended;
    p.result = stage->playback()->played;
    p.mismatch = stage->playback()->mismatch;
    return p;
}

}  // namespace

// Every profile of the autoplayer on 20 seeds: each game it finished plays back to its score, rows
// and board, through the file's bytes, at another engine step.
TEST(StageReplay, EveryProfileOnTwentySeedsReplaysToTheSameGame) {
    int games = 0;
    size_t bytes = 0;
    double seconds = 0.0;
    for (const StageAutoPlayer::Profile& profile : StageAutoPlayer::Profiles()) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            const std::vector<StageReplay> recorded = RecordAutoplay(
                profile, seed, seed % 5 == 0 ? LevelDifficulty::Normal : LevelDifficulty::Hard, 1500.0);
            ASSERT_FALSE(recorded.empty()) << profile.name << " seed " << seed << " finished no game";
            for (size_t g = 0; g < recorded.size(); ++g) {
                const std::vector<uint8_t> file = EncodeStageReplay(recorded[g]);
                const StageReplayDecoded decoded = DecodeStageReplay(file, StageRulesVersion(), 0);
                ASSERT_TRUE(decoded.replay) << decoded.error;
                const StageReplay& rp = *decoded.replay;
                ASSERT_EQ(rp.frames.size(), recorded[g].frames.size());
                const Played p = PlayBack(rp, g % 2 ? 1.0 / 30.0 : 0.25);
                const std::string where =
                    profile.name + " seed " + std::to_string(seed) + " game " + std::to_string(g + 1);
                EXPECT_TRUE(p.ended) << where;
                EXPECT_EQ(p.mismatch, "") << where;
                EXPECT_EQ(p.result.score, rp.result.score) << where;
                EXPECT_EQ(p.result.totalLines, rp.result.totalLines) << where;
                EXPECT_EQ(p.result.level, rp.result.level) << where;
                EXPECT_TRUE(p.result.board == rp.result.board) << where;
                EXPECT_FALSE(rp.result.board.buckets.empty()) << where;
                ++games;
                bytes += file.size();
                seconds += rp.Seconds();
            }
        }
    }
    std::printf("replayed %d games, %.0f s of play, %.1f kB a minute of play\n", games, seconds,
                static_cast<double>(bytes) / 1024.0 / (seconds / 60.0));
    EXPECT_GE(games, 150);
}

// A replay whose input is changed is told apart from the game it recorded.
TEST(StageReplay, AChangedInputPlaysADifferentGameAndSaysWhere) {
    std::vector<StageReplay> recorded =
        RecordAutoplay(*StageAutoPlayer::FindProfile("strong"), 3, LevelDifficulty::Hard, 900.0, 1);
    ASSERT_FALSE(recorded.empty());
    StageReplay rp = recorded.front();
    ASSERT_GT(rp.result.score, 0);
    // Every move of the mover goes one column further right: the rings no longer go where they went.
    for (StageReplayFrame& f : rp.frames) {
        for (StageInput& in : f.inputs) {
            if (in.IsPointer()) in.world.x += GameStageManager::ConstDefine.bucketWidth;
        }
    }
    const Played p = PlayBack(rp, 1.0 / 60.0);
    EXPECT_TRUE(p.ended);
    EXPECT_NE(p.mismatch, "");
    EXPECT_NE(p.mismatch.find("recorded"), std::string::npos) << p.mismatch;
}

// A game of a minute at a real clock's wobbling steps stays within a few kilobytes, and the bytes
// give back the same frames and inputs.
TEST(StageReplay, TheFileIsCompactAndGivesBackEveryFrame) {
    const std::vector<StageReplay> recorded =
        RecordAutoplay(*StageAutoPlayer::FindProfile("default"), 5, LevelDifficulty::Hard, 900.0, 1);
    ASSERT_FALSE(recorded.empty());
    const StageReplay& rp = recorded.front();
    const std::vector<uint8_t> file = EncodeStageReplay(rp);
    const double minutes = rp.Seconds() / 60.0;
    const double perMinute = static_cast<double>(file.size()) / minutes;
    std::printf("%zu bytes for %.0f s: %.1f kB a minute\n", file.size(), rp.Seconds(), perMinute / 1024.0);
    EXPECT_LT(perMinute, 7.0 * 1024.0);
    const StageReplayDecoded d = DecodeStageReplay(file, StageRulesVersion(), 0);
    ASSERT_TRUE(d.replay) << d.error;
    ASSERT_EQ(d.replay->frames.size(), rp.frames.size());
    for (size_t i = 0; i < rp.frames.size(); ++i) {
        ASSERT_EQ(d.replay->frames[i].stepUnits, rp.frames[i].stepUnits) << i;
        ASSERT_EQ(d.replay->frames[i].inputs, rp.frames[i].inputs) << i;
    }
    EXPECT_EQ(d.replay->header.ringState, rp.header.ringState);
    EXPECT_EQ(d.replay->result.board, rp.result.board);
}

// Bytes that are not a replay, a newer format, other rules, other tables, a damaged byte or a cut
// file are refused with a line, never played.
TEST(StageReplay, DamagedOrForeignBytesAreRefusedWithAReason) {
    StageReplay rp;
    rp.header.rules = StageRulesVersion();
    rp.header.tablesHash = 77;
    rp.header.ringState = {1, 2, 3, 4};
    rp.frames = {{1092, {}}, {1092, {StageInput{StageInputKind::PointerDown, {0.5f, -1.0f}, {0.5f, -1.0f}}}}};
    rp.result.board.buckets = {{0, 1}, {2}};
    const std::vector<uint8_t> good = EncodeStageReplay(rp);
    ASSERT_TRUE(DecodeStageReplay(good, StageRulesVersion(), 77).replay);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t rules;
        uint64_t tables;
        const char* says;
    };
    std::vector<uint8_t> flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::vector<uint8_t> newer = good;
    newer[8] = 9;
    std::vector<uint8_t> cut(good.begin(), good.end() - 5);
    const std::string png = "\x89PNG\r\n\x1a\n0000000000000000000000000";
    const std::vector<Case> cases = {
        {"a picture", std::vector<uint8_t>(png.begin(), png.end()), StageRulesVersion(), 0, "not a replay"},
        {"empty", {}, StageRulesVersion(), 0, "not a replay"},
        {"a flipped bit", flipped, StageRulesVersion(), 0, "checksum"},
        {"a newer format", newer, StageRulesVersion(), 0, "format 9"},
        {"a cut file", cut, StageRulesVersion(), 0, "damaged"},
        {"other rules", good, StageRulesVersion() + 1, 0, "other rules"},
        {"other tables", good, StageRulesVersion(), 78, "other level or item tables"},
    };
    for (const Case& c : cases) {
        const StageReplayDecoded d = DecodeStageReplay(c.bytes, c.rules, c.tables);
        EXPECT_FALSE(d.replay) << c.name;
        EXPECT_NE(d.error.find(c.says), std::string::npos) << c.name << ": " << d.error;
    }

    // Files: written whole and read back; a folder or a missing name is refused.
    StageReplay many = rp;
    many.frames.assign(3, StageReplayFrame{1092, {}});
    testsupport::TempDir dir;
    const std::string path = dir / "game.torreplay";
    std::string error;
    ASSERT_TRUE(WriteStageReplayFile(path, many, &error)) << error;
    EXPECT_TRUE(ReadStageReplayFile(path, StageRulesVersion(), 0).replay);
    EXPECT_NE(ReadStageReplayFile(dir.Path(), StageRulesVersion(), 0).error.find("not a plain file"),
              std::string::npos);
    EXPECT_NE(ReadStageReplayFile((dir / "missing"), StageRulesVersion(), 0).error, "");
}
