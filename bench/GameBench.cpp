// The whole game in one process, headless: from nothing to the first drawn main-menu frame, and
// the frame in which a scene change happens.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Display.h"
#include "progress/Player.h"
#include "shell/GameManager.h"
#include "shell/GameSetup.h"
#include "shell/SceneType.h"

namespace {

std::string DataDir() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("torello-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

engine::AppOptions Options() {
    engine::AppOptions o;
    o.headless = true;
    o.fixedDt_sec = 1.0 / 60.0;
    o.dataDir = DataDir();
    return o;
}

bool StepUntil(engine::Runtime& rt, SceneType scene, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
        if (rt.Scenes().ActiveSceneIndex() == static_cast<int>(scene)) return true;
        rt.Step(1.0 / 60.0);
    }
    return false;
}

// A data folder whose player has seen the tutorial, so a start goes to the main menu.
void PrepareReturningPlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Application app(Options());
    GameSession session(app);
    session.Setup();
    StepUntil(app.GetRuntime(), SceneType::Tutorial);
    GameManager::Instance()->player().CompleteTutorial();
    app.GetRuntime().NotifyApplicationQuit();
}

void BM_StartToFirstMainMenuFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    PrepareReturningPlayer();
    for (auto _ : state) {
        engine::Application app(Options());
        GameSession session(app);
        session.Setup();
        if (!StepUntil(app.GetRuntime(), SceneType::MainMenu))
            state.SkipWithError("the main menu never opened");
        app.GetRuntime().Step(1.0 / 60.0);  // the menu's first frame: its components start
        session.display().RenderFrame();
        state.PauseTiming();
        engine::Prefs().Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstMainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SceneChange(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    PrepareReturningPlayer();
    engine::Application app(Options());
    GameSession session(app);
    session.Setup();
    engine::Runtime& rt = app.GetRuntime();
    StepUntil(rt, SceneType::MainMenu);
    const SceneType target = static_cast<SceneType>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GameManager::Instance()->ChangeScene(SceneType::MainMenu, SceneType::MainMenu);
        rt.Step(1.0 / 60.0);
        GameManager::Instance()->ChangeScene(SceneType::MainMenu, target);
        state.ResumeTiming();
        rt.Step(1.0 / 60.0);  // the old scene goes and the new one is built at the end of this frame
        rt.Step(1.0 / 60.0);  // its first frame: its components start
        session.display().RenderFrame();
    }
}
BENCHMARK(BM_SceneChange)
    ->Arg(static_cast<int>(SceneType::MainMenu))
    ->Arg(static_cast<int>(SceneType::GameStage))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

namespace {

// The real executable: from fork to the moment its first main-menu frame is on disk as a picture.
void BM_ProcessStartToFirstMainMenuFrame(benchmark::State& state) {
    PrepareReturningPlayer();
    const std::string dir = DataDir();
    const std::string shot = dir + "/first-frame.png";
    const std::string script = dir + "/first-frame.txt";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        std::fputs("wait 0.05\nscreenshot ", f);
        std::fputs(shot.c_str(), f);
        std::fputs("\nwait 1\nquit\n", f);
        std::fclose(f);
    }
    auto startOnce = [&] {
        std::filesystem::remove(shot);
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            execl(TORELLO_EXE, TORELLO_EXE, "--headless", "--fixed-dt", "0.016666", "--data-dir", dir.c_str(),
                  "--script", script.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::error_code ec;
        while (!(std::filesystem::exists(shot, ec) && std::filesystem::file_size(shot, ec) > 0)) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return elapsed;
    };
    // The first start of a new build draws the art and fills the cache; every later start reads it.
    state.counters["first_start_ms"] = startOnce() * 1000.0;
    for (auto _ : state) state.SetIterationTime(startOnce());
}
BENCHMARK(BM_ProcessStartToFirstMainMenuFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
