// Torello: command line, then the engine runs the Entry scene.

#include <cstdio>

#include "engine/app/Application.h"
#include "shell/GameSetup.h"

int main(int argc, char** argv) {
    engine::CommandLine cl = engine::ParseCommandLine(argc, argv);
    if (cl.help) {
        std::fputs(engine::CommandLineUsage(), stdout);
        return 0;
    }
    if (!cl.ok) {
        std::fprintf(stderr, "torello: %s\n%s", cl.error.c_str(), engine::CommandLineUsage());
        return 2;
    }
    engine::AppOptions& o = cl.options;
    if (!o.headless && !engine::DisplayAvailable()) {
        // Nobody can see a window here: show what the game does instead.
        std::fprintf(stderr, "No display found: playing a headless autoplayed demo for 60 seconds of game time.\n");
        o.headless = true;
        o.autoplay = true;
        if (o.seconds <= 0.0) o.seconds = 60.0;
        if (o.fixedDt_sec <= 0.0) o.fixedDt_sec = 1.0 / 60.0;
    }
    engine::Application app(o);
    return RunGame(app);
}
