// A frame that mirrors a changed value to the cloud folder: with the folder's lock free, and while
// another process holds the lock (the frame hands the value to the client's writer either way; the
// writer writes it with its flush to the disk, or waits for the lock). A third case times a value
// from the frame that sets it until it is on the disk (the frame, then the wait for the writer).
// The folder lives under the system's temporary folder (TORELLO_BENCH_DIR to put it elsewhere).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "kestrel/desktop/CloudSyncClient.h"
#include "progress/CloudMerge.h"

namespace {

namespace Desktop = Quillon::Kestrel::Desktop;

std::string BenchFolder() {
    const char* base = std::getenv("TORELLO_BENCH_DIR");
    const std::filesystem::path dir =
        std::filesystem::path(base ? base : std::filesystem::temp_directory_path()) /
        ("torello-mirror-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void MirrorFrame(benchmark::State& state, bool lockHeldElsewhere, bool untilOnDisk = false) {
    engine::Log::SetConsoleEnabled(false);
    const std::string folder = BenchFolder();
    pid_t holder = -1;
    if (lockHeldElsewhere) {
        int ready[2];
        if (::pipe(ready) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        holder = ::fork();
        if (holder == 0) {
            const int fd = ::open((folder + "/cloudsync.json.lock").c_str(), O_RDWR | O_CREAT, 0644);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            (void)::write(ready[1], "h", 1);
            ::pause();
            ::_exit(0);
        }
        char c = 0;
        if (::read(ready[0], &c, 1) != 1) state.SkipWithError("the other process did not take the lock");
        ::close(ready[0]);
        ::close(ready[1]);
    }
    {
        engine::Runtime runtime;
        Desktop::CloudSyncClient client(folder);
        client.SetValueRules(cloud_merge::GameRules());
        (void)client.Initialize();
        int64_t gold = 0;
        for (auto _ : state) {
            client.SetLong("player.gold", ++gold);
            runtime.Step(1.0 / 60.0);
            if (untilOnDisk && !client.WaitForWrites(10.0)) state.SkipWithError("the writer took over 10 s");
        }
        state.counters["waiting"] = static_cast<double>(client.PendingCount());
        if (holder > 0) {
            ::kill(holder, SIGTERM);
            ::waitpid(holder, nullptr, 0);
        }
    }
    std::filesystem::remove_all(folder);
}

void BM_MirrorFrameWithTheLockFree(benchmark::State& state) {
    MirrorFrame(state, false);
}
BENCHMARK(BM_MirrorFrameWithTheLockFree)->Unit(benchmark::kMicrosecond);

void BM_MirrorFrameWhileAnotherProcessHoldsTheLock(benchmark::State& state) {
    MirrorFrame(state, true);
}
BENCHMARK(BM_MirrorFrameWhileAnotherProcessHoldsTheLock)->Unit(benchmark::kMicrosecond);

void BM_MirroredValueUntilItIsOnDisk(benchmark::State& state) {
    MirrorFrame(state, false, true);
}
BENCHMARK(BM_MirroredValueUntilItIsOnDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
