// Torello: command line, then the engine runs the Entry scene.

#include <cstdio>

#include "engine/app/Application.h"
#include "stage/StageAutoplayRun.h"

int main(int argc, char** argv) {
    const engine::CommandLine cl = engine::ParseCommandLine(argc, argv);
    if (cl.help) {
        std::fputs(engine::CommandLineUsage(), stdout);
        return 0;
    }
    if (!cl.ok) {
        std::fprintf(stderr, "torello: %s\n%s", cl.error.c_str(), engine::CommandLineUsage());
        return 2;
    }
    engine::Application app(cl.options);
    return app.Run([](engine::Application& a) {
        if (a.Options().autoplay) {
            StartStageAutoplay(a);
            return;
        }
        a.GetRuntime().Scenes().Register(0, "Entry", nullptr);
        a.GetRuntime().Scenes().LoadScene(0);
    });
}
