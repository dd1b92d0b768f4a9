#pragma once
// Platform start-up and the frame loop. The game's main() tells the engine who it is
// (SetAppIdentity, io/AppIdentity.h), parses the command line, makes an Application and hands Run a
// setup function that registers the scenes, plugs in the window and sound, and loads the first scene. The
// loop then runs frames until the game quits, the window closes, or --seconds has passed.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace engine {

struct AppOptions {
    // The shortest step --fixed-dt takes: below it a run of a few game seconds would not end.
    static constexpr double kMinFixedDt_sec = 1e-4;
    std::string dataDir;           // --data-dir DIR
    bool headless = false;         // --headless, or no display found
    double fixedDt_sec = 0.0;      // --fixed-dt S: every frame advances the clocks by S (0: real clock)
    std::optional<uint64_t> seed;  // --seed N
    std::string scriptFile;        // --script FILE
    double seconds = 0.0;          // --seconds S: end the run after S seconds of game-loop time (0: never)
    std::string logFile;           // --log FILE
    std::set<std::string, std::less<>> flags;  // the game's own switches that were given (--NAME)
    // The values given to the game's switches (--NAME=VALUE) and to its valued options (--NAME VALUE).
    std::map<std::string, std::string, std::less<>> values;

    bool Flag(std::string_view name) const { return flags.count(name) > 0; }
    void SetFlag(std::string name) { flags.insert(std::move(name)); }
    // The value a switch was given with --NAME=VALUE; empty when none.
    std::string Value(std::string_view name) const {
        const auto it = values.find(name);
        return it == values.end() ? std::string() : it->second;
    }
};

struct CommandLine {
    bool ok = false;
    bool help = false;
    std::string error;
    AppOptions options;
};

// Reads the engine's options and the game's own switches (CurrentAppIdentity().flags).
CommandLine ParseCommandLine(int argc, const char* const* argv);
// The program's usage text (its identity's, or one made from the options).
std::string CommandLineUsage();

class Application {
  public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();

    const AppOptions& Options() const { return options_; }
    bool Headless() const { return options_.headless; }
    Runtime& GetRuntime() { return *runtime_; }

    // Frames per second the loop sleeps to when it runs on the real clock (0: as fast as it can).
    void SetFrameRateCap(int fps) { frameRateCap_ = fps; }
    // Asks the loop to end after this frame with this exit code.
    void Quit(int exitCode = 0);
    int ExitCode() const { return exitCode_; }

    // Runs between frames, before the next frame begins (the automation script player).
    Event<> betweenFrames;
    // Last chance to save before the scenes are torn down; OnApplicationQuit has been delivered.
    Event<> shuttingDown;

    int Run(const std::function<void(Application&)>& setup);

    // The pieces of Run, for the platform's frame runner (engine/app/Platform.h): Start checks the
    // assets and runs the setup (false: the program cannot start); Frame runs one frame and says
    // whether another follows; Finish delivers the quit and returns the exit code.
    bool Start(const std::function<void(Application&)>& setup);
    bool Frame();
    int Finish();

  private:
    AppOptions options_;
    std::unique_ptr<Runtime> runtime_;
    int frameRateCap_ = 60;
    std::chrono::steady_clock::time_point nextFrame_{};
    bool quit_ = false;
    int exitCode_ = 0;
};

// True when a window can be opened here (an X11 or Wayland display is named; always in a browser).
bool DisplayAvailable();

// True where the screen is the player's main way in (a phone's or a tablet's browser): hints name
// gestures there, never keys. Always false on the desktop.
bool TouchScreenFirst();

// Runs the application's frames until it ends and returns its exit code (engine/app/Platform.cpp:
// a loop; Platform.web.cpp: the browser's animation frames, which never return here).
int RunFrames(Application& app);

// Runs `step` until it returns 1 (it returns how far the work has come, 0 to 1), then `then`, whose
// result it returns. The desktop runs them at once. A browser gives each step an animation frame of
// its own, so no task of the page lasts longer than a step, and tells the page how far the work has
// come (Module.onPreparing); `then` runs in the frame after the last step (and, as RunFrames, never
// returns here).
int RunBeforeFrames(std::function<float()> step, std::function<int()> then);

}  // namespace engine
