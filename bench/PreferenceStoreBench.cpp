// Saving the preference store: the game saves after every finished game and on every settings
// change, so a save of a handful of changed keys must stay well inside a frame (goal: 2 ms median).

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/io/PreferenceStore.h"

namespace {

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torello-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A store the size of a real player's: the saved game parts and settings as JSON texts plus the
// SDK's numbers, then 10 of them changed and saved per iteration.
void BM_SaveTenChangedKeys(benchmark::State& state) {
    const std::string dir = MakeTempDir();
    {
        engine::PreferenceStore store;
        if (!store.Open(dir + "/prefs.sqlite3")) {
            state.SkipWithError("cannot open the store");
            return;
        }
        for (int i = 0; i < 40; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'j'));
        if (!store.Save()) {
            state.SkipWithError("cannot save the store");
            return;
        }

        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int i = 0; i < 6; ++i)
                store.SetString("key" + std::to_string(i), std::string(300 + round % 7, 'p'));
            store.SetInt("gold", round);
            store.SetInt("adsregentime", int64_t{0x4000000000000000} + round);
            store.SetFloat("VolumeMusic", round % 2 ? 0.0f : -80.0f);
            store.SetFloat("VolumeSound", 0.0f);
            if (!store.Save()) state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveTenChangedKeys)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
