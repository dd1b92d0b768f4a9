// The whole game in one process, headless: from nothing to the first drawn main-menu frame, and
// the frame in which a scene change happens.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Display.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/FramePlan.h"
#include "engine/ui/Canvas.h"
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

// The game being played (the autoplayer's Easy game, seed 7) in the game stage scene, past the
// stage's opening. Mostly nothing but a falling ring, the mover and the gold glow moves.
struct PlayingGame {
    engine::Application app;
    GameSession session;
    engine::Runtime& rt;
    static engine::AppOptions AutoplayOptions() {
        engine::Log::SetConsoleEnabled(false);
        PrepareReturningPlayer();
        engine::AppOptions o = Options();
        o.seed = 7;
        o.SetFlag("autoplay");
        return o;
    }
    PlayingGame() : app(AutoplayOptions()), session(app), rt(app.GetRuntime()) {
        session.Setup();
        StepUntil(rt, SceneType::GameStage, 3000);
        for (int i = 0; i < 240; ++i) rt.Step(1.0 / 60.0);
        session.display().RenderFrame();
    }
    bool Playing() const { return rt.Scenes().ActiveSceneIndex() == static_cast<int>(SceneType::GameStage); }
};

// A whole playing frame as the window makes it 60 times a second: logic, plan, comparison with the
// last frame and the redraw of what changed.
void BM_PlayingGameFrame(benchmark::State& state) {
    PlayingGame g;
    if (!g.Playing()) state.SkipWithError("the game never started");
    const uint64_t partialBefore = g.session.display().PartialFrames();
    for (auto _ : state) {
        g.rt.Step(1.0 / 60.0);
        g.session.display().RenderFrame();
    }
    state.counters["partial"] = static_cast<double>(g.session.display().PartialFrames() - partialBefore) /
                                static_cast<double>(std::max<int64_t>(1, state.iterations()));
    if (!g.Playing()) state.SkipWithError("the game left the stage");
}
BENCHMARK(BM_PlayingGameFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Only the engine's non-drawing work of a playing frame: the frame planned from the scene (every
// camera and canvas), recorded, and compared with the last one. The game's logic runs between the
// measured parts.
void BM_PlanPlayingGameFrame(benchmark::State& state) {
    PlayingGame g;
    if (!g.Playing()) state.SkipWithError("the game never started");
    const int w = g.session.display().width(), h = g.session.display().height();
    std::vector<engine::Pass> passes;
    engine::DrawnFrame frames[2];
    size_t areas = 0;
    int n = 0;
    for (auto _ : state) {
        g.rt.Step(1.0 / 60.0);
        const auto start = std::chrono::steady_clock::now();
        engine::PlanFrame(passes, w, h, true);
        engine::DrawnFrame& now = frames[n & 1];
        engine::RecordFrame(passes, w, h, now);
        if (n > 0) {
            const auto changed = engine::PartialRedrawAreas(frames[(n + 1) & 1], now);
            areas += changed ? changed->size() : 0;
        }
        engine::ReleasePasses(passes);
        ++n;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["quads"] = static_cast<double>(frames[0].hashes.size());
    // Canvases drawn from their kept quads, a frame.
    uint64_t kept = 0;
    for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>()) kept += c->KeptFrames();
    state.counters["kept"] = static_cast<double>(kept) / static_cast<double>(std::max(1, n));
    state.counters["areas"] = static_cast<double>(areas) / static_cast<double>(std::max(1, n));
    if (!g.Playing()) state.SkipWithError("the game left the stage");
}
BENCHMARK(BM_PlanPlayingGameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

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
