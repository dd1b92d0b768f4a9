// Torello: who the game is, the command line, then the engine runs the Entry scene.

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/io/AppIdentity.h"
#include "kestrel/desktop/Files.h"
#include "shell/GameSetup.h"
#include "stage/StageAutoPlayer.h"

namespace {

// What the engine calls the program, where it keeps its data and what it reads from the
// environment (TORELLO_ASSETS, TORELLO_FONT_DIR).
engine::AppIdentity TorelloIdentity() {
    engine::AppIdentity id;
    id.name = "torello";
    id.dataFolder = "torello";
    id.envPrefix = "TORELLO";
    id.usage =
        "usage: torello [--data-dir DIR] [--headless] [--fixed-dt S] [--seed N] [--script FILE]\n"
        "               [--seconds S] [--autoplay[=PROFILE]] [--log FILE] [--cloud-dir DIR]\n"
        "               [--replay FILE]\n"
        "  --autoplay=PROFILE  the autoplayer's skill: default, new, casual or strong\n"
        "  --replay FILE       plays a recorded game and checks its end: exit 0 when it ends as\n"
        "                      recorded, 3 when it differs, 2 when the file is refused\n";
    id.flags = {"autoplay"};
    // The desktop services' cloud folder (TORELLO_CLOUD_DIR; default "cloud" in the data folder).
    id.valueOptions = {"cloud-dir", "replay"};
    // Installed: /usr/games/torello reads /usr/share/games/torello/assets (cmake/Install.cmake).
    id.installedAssetsDir = TORELLO_INSTALLED_ASSETS_DIR;
    id.defaultAssetsDir = TORELLO_DEFAULT_ASSETS_DIR;
    return id;
}

}  // namespace

int main(int argc, char** argv) {
    engine::SetAppIdentity(TorelloIdentity());
    const engine::AppIdentity& id = engine::CurrentAppIdentity();
    engine::CommandLine cl = engine::ParseCommandLine(argc, argv);
    if (cl.help) {
        std::fputs(engine::CommandLineUsage().c_str(), stdout);
        return 0;
    }
    if (!cl.ok) {
        std::fprintf(stderr, "%s: %s\n%s", id.name.c_str(), cl.error.c_str(),
                     engine::CommandLineUsage().c_str());
        return 2;
    }
    engine::AppOptions& o = cl.options;
    if (const std::string profile = o.Value("autoplay");
        o.values.count("autoplay") > 0 && !StageAutoPlayer::FindProfile(profile)) {
        std::fprintf(stderr, "%s: --autoplay needs a profile (default, new, casual or strong), not '%s'\n%s",
                     id.name.c_str(), profile.c_str(), engine::CommandLineUsage().c_str());
        return 2;
    }
    if (!o.headless && !engine::DisplayAvailable()) {
        // Nobody can see a window here: show what the game does instead.
        std::fprintf(stderr,
                     "No display found: playing a headless autoplayed demo for 60 seconds of game time.\n");
        o.headless = true;
        // A replay plays headless by itself; without one, the autoplayer shows the game.
        if (o.Value("replay").empty()) {
            o.SetFlag("autoplay");
            if (o.seconds <= 0.0) o.seconds = 60.0;
            if (o.fixedDt_sec <= 0.0) o.fixedDt_sec = 1.0 / 60.0;
        }
    }
    if (const std::string cloud = o.Value("cloud-dir"); !cloud.empty())
        Quillon::Kestrel::Desktop::CloudFolder::Set(cloud);
    // On the heap for the same reason as the game session (RunGame).
    auto* app = new engine::Application(o);
    const int code = RunGame(*app);
    delete app;
    return code;
}
