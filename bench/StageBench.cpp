// The stage's frame costs: one play frame of the widest board with every stack and the mover full,
// and a whole Easy game played headless by the autoplayer at a fixed step of 1/60 s.

#include <benchmark/benchmark.h>

#include "data/TableManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "shell/art/GameArt.h"
#include "shell/stagescreen/GameStageScene.h"
#include "stage/Bucket.h"
#include "stage/GameStageManager.h"
#include "stage/Mover.h"
#include "stage/StageAutoPlayer.h"
#include "stage/StandaloneStageHost.h"
#include "stage/Torus.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

const TableManager& Tables() {
    static TableManager* tables = [] {
        auto* t = new TableManager();
        t->LoadTables();
        return t;
    }();
    return *tables;
}

GameStageManager* LoadStage(engine::Runtime& rt, StageHost& host) {
    // The game's pictures, drawn once for the whole program as at the game's start.
    static const GameArt::Installation art;
    GameStageManager* stage = nullptr;
    rt.Scenes().Register(2, "GameStage", [&](engine::Scene& s) { stage = BuildGameStageScene(s, &host); });
    rt.Scenes().LoadScene(2);
    rt.Step(0.0);
    return stage;
}

void Fill(GameStageManager& stage, Bucket& bucket, int count, int firstType) {
    bucket.IsAligning = true;  // no row check while the board is laid out
    for (int i = 0; i < count; ++i) {
        engine::GameObject* obj = bucket.torusPref.Instantiate(&bucket.gameObject());
        Torus* ring = obj->GetComponent<Torus>();
        ring->Init(&stage, (firstType + i) % 7);  // neighbours never match: no row
        bucket.AddToTop(ring);
    }
    bucket.IsAligning = false;
}

void BM_PlayFrame_Full7BucketBoard(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Random::Seed(1);
    LevelTable table;
    LevelGroup& group = table.levelGroupList_.emplace_back();
    group.lvDifficulty_ = LevelDifficulty::Easy;
    LevelData level;
    level.level_ = 1;
    level.lines_ = 1000;
    level.bucketCount_ = 7;
    level.bucketCapacity_ = 12;
    level.torusKinds_ = 7;
    level.xSpeed_ = 1.0f;
    level.xScore_ = 1.0f;
    level.scorePerTorus_ = 10;
    level.goldTorusGenDelay_ = 30.0f;
    group.levelList_.push_back(level);
    StandaloneStageHost host(table);

    engine::Runtime rt;
    GameStageManager* stage = LoadStage(rt, host);
    for (int i = 0; i < 3; ++i) rt.Step(kFrame);
    for (int i = 0; i < 7; ++i) Fill(*stage, *stage->BucketAt(i), 12, i);
    for (int i = 0; i < 6; ++i) {
        Torus* ring = stage->BucketAt(i)->GetFromBottom();
        stage->mover_->Push(ring);
    }
    for (int i = 0; i < 10; ++i) rt.Step(kFrame);  // the re-alignments end
    for (int i = 0; i < 6; ++i) Fill(*stage, *stage->BucketAt(i), 1, 6 + i);
    while (!stage->BucketAt(6)->movingTorus()) rt.Step(kFrame);

    // Every bucket full with a ring falling into it from the top; the falling rings are lifted
    // back now and then so that none lands.
    auto lift = [&] {
        for (Bucket* b : stage->bucketList()) {
            if (Torus* t = b->movingTorus()) t->SetPosY(b->movingStartPosY());
        }
    };
    int sinceLift = 0;
    for (auto _ : state) {
        rt.Step(kFrame);
        if (++sinceLift == 30) {
            lift();
            sinceLift = 0;
        }
    }
    state.counters["state"] = static_cast<double>(stage->State());
    state.counters["rings"] = static_cast<double>(stage->bucketList().size() * 12 + 6);
    if (stage->State() != StageState::SS_Play) state.SkipWithError("the board left play");
}
BENCHMARK(BM_PlayFrame_Full7BucketBoard)->Unit(benchmark::kMicrosecond);

void BM_AutoplayedEasyGameFrames(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Random::Seed(7);
    StandaloneStageHost host(Tables().LevelTbl());
    engine::Runtime rt;
    GameStageManager* stage = LoadStage(rt, host);
    auto* player = engine::GameObject::Create("StageAutoPlayer")->AddComponent<StageAutoPlayer>();
    player->stageManager_ = stage;
    for (auto _ : state) rt.Step(kFrame);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["games"] = player->GamesFinished();
    state.counters["moves"] = player->MovesMade();
}
BENCHMARK(BM_AutoplayedEasyGameFrames)->Unit(benchmark::kMicrosecond)->Iterations(200000);

}  // namespace
