/*
 * Parses the command line into options and runs the game's frames with them. The constructor
 * settles the log file, headless mode and the seed before it builds the runtime on a manual or a
 * real clock. Start checks the assets folder and calls the setup, Frame does one frame and tells
 * whether to go on, and Finish announces the end and gives the exit code. Quit only sets a flag
 * and the code, so a frame in progress runs on until Frame next checks the flag.
 */
#include "engine/app/Application.h"
#include "engine/core/Format.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include "engine/core/IdleWork.h"
#include "engine/core/Random.h"
#include "engine/io/AppIdentity.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/WindowEvents.h"

namespace engine {
namespace {

// Set by the constructor and cleared by the destructor; the application built last is the current
// one.
Application* g_app = nullptr;

// The window's close button ends the application's run the way Quit(0) does.
bool QuitCurrentApplication() {
    if (!g_app) return false;
    g_app->Quit(0);
    return true;
}

// A finite number written whole ("nan", "inf" and numbers beyond a double are refused).
bool ParseDouble(std::string_view text, double& out) {
    std::string s(text);
    // strtod skips leading spaces by itself, and an empty string would pass the end check below as
    // 0, so both are refused here.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The end check refuses trailing text such as "1.5x".
    return end && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

// Decimal digits only, within 64 bits.
bool ParseUnsigned(std::string_view text, uint64_t& out) {
    std::string s(text);
    // strtoull would accept a sign and turn "-1" into the largest 64-bit number, so anything but
    // digits is refused first.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    return end && *end == '\0' && errno != ERANGE;
}

// The longest run --seconds may ask for: a year.
constexpr double kLongestRun_sec = 365.0 * 86400.0;

}  // namespace

std::string CommandLineUsage() {
    const AppIdentity& id = CurrentAppIdentity();
    if (!id.usage.empty()) return id.usage;
    // The 8 is "usage: " plus one space, which puts the second line's first bracket under the one
    // above: a four-letter name gives 12 spaces.
    std::string text = "usage: " + id.name +
                       " [--data-dir DIR] [--headless] [--fixed-dt S] [--seed N] [--script FILE]\n" +
                       std::string(8 + id.name.size(), ' ') + "[--seconds S] [--log FILE]";
    for (const std::string& flag : id.flags) text += " [--" + flag + "]";
    for (const std::string& option : id.valueOptions) text += " [--" + option + " VALUE]";
    return text + "\n";
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    AppOptions& o = result.options;
    const std::vector<std::string>& gameFlags = CurrentAppIdentity().flags;
    // A game switch is --NAME, or --NAME=VALUE to give it a value as well.
    auto gameFlag = [&](std::string_view arg) -> const std::string* {
        if (arg.substr(0, 2) != "--") return nullptr;
        // For "--easy=1" the '=' is at 6, so four characters from 2 give "easy". The "--" check
        // above keeps the subtraction from going below zero.
        const std::string_view name = arg.substr(2, arg.find('=') - 2);  // npos - 2 still reads to the end
        for (const std::string& f : gameFlags)
            if (name == f) return &f;
        return nullptr;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it: "--seed
        // --headless" tries to read "--headless" as the seed and fails.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                result.error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        // The game's own options with a value: --NAME VALUE or --NAME=VALUE.
        const std::string* valued = nullptr;
        // Tells "--NAME=" from "--NAME": the first has an empty value and is refused below, the
        // second takes the next argument.
        std::optional<std::string_view> inlineValue;
        if (arg.substr(0, 2) == "--") {
            const std::string_view body = arg.substr(2);
            const size_t eq = body.find('=');
            for (const std::string& name : CurrentAppIdentity().valueOptions)
                if (body.substr(0, eq) == name) valued = &name;
            if (valued && eq != std::string_view::npos) inlineValue = body.substr(eq + 1);
        }
        // The game's valued options are matched first, so one that shares a built-in option's name
        // takes its place.
        if (valued) {
            if (inlineValue) {
                v = *inlineValue;
            } else if (!value(v)) {
                return result;
            }
            if (v.empty()) {
                result.error = std::string("--") + *valued + " needs a value";
                return result;
            }
            o.values[*valued] = std::string(v);
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument after --help still sets an error and leaves `ok`
            // false.
            result.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (const std::string* flag = gameFlag(arg)) {
            o.SetFlag(*flag);
            // Unlike a valued option, a switch may have an empty value: "--NAME=" stores an empty
            // string.
            if (const size_t eq = arg.find('='); eq != std::string_view::npos)
                o.values[*flag] = std::string(arg.substr(eq + 1));
        } else if (arg == "--data-dir" || arg == "--script" || arg == "--log") {
            if (!value(v)) return result;
            // An empty name would quietly mean the default folder (or no file at all).
            if (v.empty()) {
                result.error = std::string(arg) +
                               (arg == "--data-dir" ? " needs a folder" : " needs a file") +
                               ", not an empty name";
                return result;
            }
            (arg == "--data-dir" ? o.dataDir : arg == "--script" ? o.scriptFile : o.logFile) = v;
        } else if (arg == "--fixed-dt") {
            if (!value(v)) return result;
            if (!ParseDouble(v, o.fixedDt_sec) || o.fixedDt_sec <= 0.0 || o.fixedDt_sec > 1.0) {
                result.error = "--fixed-dt needs seconds between 0 and 1, not '" + ShownText(v) + "'";
                return result;
            }
            // Below a tenth of a millisecond a run of game seconds would take years of frames.
            if (o.fixedDt_sec < AppOptions::kMinFixedDt_sec) {
                result.error = "--fixed-dt needs at least 0.0001 seconds, not '" + ShownText(v) + "'";
                return result;
            }
        } else if (arg == "--seconds") {
            if (!value(v)) return result;
            if (!ParseDouble(v, o.seconds) || o.seconds <= 0.0 || o.seconds > kLongestRun_sec) {
                result.error =
                    "--seconds needs a positive number of seconds up to a year, not '" + ShownText(v) + "'";
                return result;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return result;
            uint64_t seed = 0;
            if (!ParseUnsigned(v, seed)) {
                result.error =
                    "--seed needs a whole number from 0 to 18446744073709551615, not '" + ShownText(v) + "'";
                return result;
            }
            o.seed = seed;
        } else {
            result.error = "unknown option '" + ShownText(arg) + "'";
            return result;
        }
    }
    // Reached only when every argument was accepted; after an error the options may be partly
    // filled.
    result.ok = true;
    return result;
}

Application::Application(AppOptions options) : options_(std::move(options)) {
    // The file is opened first so that the messages below can reach it; a failure is logged and
    // the run goes on.
    if (!options_.logFile.empty() && !Log::OpenFile(options_.logFile)) {
        Log::Error("Cannot open the log file " + options_.logFile);
    }
    if (!options_.headless && !DisplayAvailable()) {
        Log::Info("No display found: running headless.");
        options_.headless = true;
    }
    // The test is whether a seed was given, not its value, so --seed 0 seeds as well.
    if (options_.seed) {
        Random::Seed(*options_.seed);
    }
    std::unique_ptr<ClockSource> clock;
    // Frame makes the same test to choose between Step and the runtime's own Frame, so the two
    // conditions must stay alike.
    if (options_.fixedDt_sec > 0.0) {
        clock = std::make_unique<ManualClock>();
    } else {
        clock = std::make_unique<RealClock>();
    }
    runtime_ = std::make_unique<Runtime>(std::move(clock));
    g_app = this;
    SetWindowCloseHandler(&QuitCurrentApplication);
}

Application::~Application() {
    // The runtime goes first, while Current() still gives this application and the log file is
    // still open for what its teardown may write.
    runtime_.reset();
    // An application built later may have taken the pointer, which must then stay.
    if (g_app == this) g_app = nullptr;
    Log::CloseFile();
}

Application* Application::Current() {
    return g_app;
}

void Application::Quit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

int Application::Run(const std::function<void(Application&)>& setup) {
    if (!Start(setup)) return 1;
    // The platform runs the frames: a loop here, the browser's animation frames on the web.
    return RunFrames(*this);
}

bool Application::Start(const std::function<void(Application&)>& setup) {
    // Without its tables and texts the program cannot start a single screen.
    std::error_code ec;
    // With the error code a failing file system query counts as a missing folder instead of
    // throwing.
    if (const std::string assets = Resources::Root(); !std::filesystem::is_directory(assets, ec)) {
        Log::Error("The assets folder " + assets + " is missing; set " + AppEnvName("ASSETS") +
                   " to the folder with the game's tables and texts");
        return false;
    }
    if (setup) setup(*this);
    // Taken after the setup, so that a long load does not make the first frames count as late.
    nextFrame_ = std::chrono::steady_clock::now();
    return true;
}

bool Application::Frame() {
    using clock = std::chrono::steady_clock;
    Runtime& rt = *runtime_;
    if (quit_ || rt.QuitRequested()) return false;
    betweenFrames.Invoke();
    // A betweenFrames subscriber may have asked to quit, and then no further frame is run.
    if (quit_ || rt.QuitRequested()) return false;
    if (options_.fixedDt_sec > 0.0) {
        // The frame rate cap does not apply to fixed steps; there is no sleep on this path.
        rt.Step(options_.fixedDt_sec);
    } else {
        rt.Frame();
        if (frameRateCap_ > 0) {
            // The deadline moves on from the last deadline, not from now: at a cap of 60 it
            // advances 16666 microseconds, and a frame that ends 5 ms late is made up by a shorter
            // wait after the next. More than 100 ms of delay is dropped.
            nextFrame_ += std::chrono::microseconds(1000000 / frameRateCap_);
            const auto now = clock::now();
            if (nextFrame_ > now) {
                std::this_thread::sleep_until(nextFrame_);
            } else if (now - nextFrame_ > std::chrono::milliseconds(100)) {
                nextFrame_ = now;  // fell far behind: do not try to catch up
            }
        }
    }
    // Work sliced to wait between frames (where there are no threads) gets a few milliseconds of
    // each frame, after its picture.
    IdleWork::Run(std::chrono::milliseconds(6));
    // The margin absorbs rounding: ten steps of 0.1 can add up to 0.9999999999999999, and
    // --seconds 1 should still end there, not one frame later. Zero seconds means no limit.
    if (options_.seconds > 0.0 && Time::RealTime() + 1e-9 >= options_.seconds) return false;
    return !quit_ && !rt.QuitRequested();
}

int Application::Finish() {
    // The runtime hears of the quit before the shuttingDown subscribers, and both come before the
    // destructor frees the runtime.
    runtime_->NotifyApplicationQuit();
    shuttingDown.Invoke();
    return exitCode_;
}

}  // namespace engine
