// Saving and loading a well-advanced player's progress through the preference store file.
// The store lives in a fresh folder under the system's temporary folder (TORELLO_BENCH_DIR to put
// it elsewhere, such as on the disk the game's data folder uses).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "progress/GameSetting.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"

namespace {

class ProgressBench {
  public:
    ProgressBench() {
        engine::Log::SetConsoleEnabled(false);
        const char* base = std::getenv("TORELLO_BENCH_DIR");
        dir_ = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
               ("torello-progress-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (!store_.Open((dir_ / "prefs.sqlite3").string()))
            throw std::runtime_error("the progress benchmark cannot open its store");
        loadSave_ = engine::GameObject::Create("Game Manager")->AddComponent<LoadSave>();
        loadSave_->SetStore(&store_);
        loadSave_->SetRecords(&player_, &quests_, &setting_);
        setting_.iCloudSave_ = false;
        player_.SetLoadSave(loadSave_);
        quests_.SetPlayer(&player_);
        quests_.SetLoadSave(loadSave_);

        // Two years of play: every quest of a full table reached, large totals.
        player_.AddGold(1'234'567, false);
        player_.CompleteTutorial();
        player_.dailyRewardManager_.SetLoginDays(400);
        quests_.gameCount_ = 5000;
        quests_.scoreHigh_ = quests_.scoreHighHard_ = 987'654;
        quests_.scoreHighEasy_ = 120'000;
        quests_.scoreHighNormal_ = 450'000;
        quests_.accumStageData_.Score = 2'000'000'000;
        quests_.accumStageData_.Level = 60'000;
        quests_.accumStageData_.Lines = 900'000;
        const int64_t date = engine::DateTime::UtcNow().ToPacked();
        for (int id = 1; id <= 100; ++id) quests_.questClearList_.emplace_back(id, date + id);
        // A store that cannot take it fails the loads below, which then say so.
        (void)loadSave_->SaveToLocalFile();
    }
    ~ProgressBench() {
        store_.Close();
        std::filesystem::remove_all(dir_);
        engine::Log::SetConsoleEnabled(true);
    }

    LoadSave& loadSave() { return *loadSave_; }
    Player& player() { return player_; }
    engine::PreferenceStore& store() { return store_; }
    QuestManager& quests() { return quests_; }
    std::string StoreFile() const { return (dir_ / "prefs.sqlite3").string(); }

  private:
    engine::Runtime rt_;
    std::filesystem::path dir_;
    engine::PreferenceStore store_;
    Player player_;
    QuestManager quests_;
    GameSetting setting_;
    LoadSave* loadSave_ = nullptr;
};

// The whole saved game written and committed, as after a reached quest or at the end of a run.
void BM_SaveToLocalFile(benchmark::State& state) {
    ProgressBench bench;
    for (auto _ : state) {
        bench.player().AddGold(1, false);  // a changed record, so each save writes something new
        if (!bench.loadSave().SaveToLocalFile()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.counters["questclears"] = static_cast<double>(bench.quests().questClearList_.size());
}
// Real time: the commit waits for the disk, which the CPU time does not show.
BENCHMARK(BM_SaveToLocalFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The in-memory half of a save: the five texts built from the records, nothing written.
void BM_SaveGameData(benchmark::State& state) {
    ProgressBench bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.loadSave().SaveGameData());
}
BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMillisecond);

// The start-up read: the five texts from the open store, parsed and applied to the records.
void BM_LoadFromLocalFile(benchmark::State& state) {
    ProgressBench bench;
    for (auto _ : state) {
        if (!bench.loadSave().LoadFromLocalFile()) {
            state.SkipWithError("the load failed");
            break;
        }
    }
    state.counters["questclears"] = static_cast<double>(bench.quests().questClearList_.size());
}
BENCHMARK(BM_LoadFromLocalFile)->Unit(benchmark::kMillisecond);

// The same with the store file opened first, as at a cold start.
void BM_OpenStoreAndLoadFromLocalFile(benchmark::State& state) {
    ProgressBench bench;
    for (auto _ : state) {
        if (!bench.store().Open(bench.StoreFile())) {
            state.SkipWithError("cannot open the store");
            break;
        }
        if (!bench.loadSave().LoadFromLocalFile()) {
            state.SkipWithError("the load failed");
            break;
        }
    }
}
BENCHMARK(BM_OpenStoreAndLoadFromLocalFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
