/*
 * Works out the data folder at each request: the one set by SetDataDir if there is one, otherwise
 * a per-user default from the environment and the app identity. The result then goes through
 * EnsureFolder, which creates it.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "engine/io/AppIdentity.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

struct PathState {
    std::mutex mutex;
    std::string dataDir;
};

PathState& State() {
    static PathState state;
    return state;
}

// Stops at one character, so the root folder "/" stays as it is.
std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string HomeDir() {
    // An empty HOME counts as unset; the user database comes next, then the current folder.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

std::string EnsureFolder(std::string path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The second test also catches a path that exists but is not a folder.
    if (ec || !std::filesystem::is_directory(path, ec)) {
        Log::Error("Paths: cannot create the folder " + path + (ec ? ": " + ec.message() : std::string()));
    }
    return path;
}

}  // namespace

void Paths::SetDataDir(const std::string& dir) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataDir = dir.empty() ? std::string() : StripTrailingSlashes(dir);
}

std::string Paths::DefaultDataDir() {
    // XDG asks for an absolute path; a relative one is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        // With XDG_DATA_HOME as "/data/" and the folder "game", this gives "/data/game".
        return StripTrailingSlashes(xdg) + "/" + CurrentAppIdentity().dataFolder;
    }
    return StripTrailingSlashes(HomeDir()) + "/.local/share/" + CurrentAppIdentity().dataFolder;
}

std::string Paths::PersistentDataPath() {
    std::string dir;
    {
        PathState& s = State();
        // The lock covers only the copy, not the folder creation and logging that follow.
        std::lock_guard lock(s.mutex);
        dir = s.dataDir;
    }
    if (dir.empty()) dir = DefaultDataDir();
    return EnsureFolder(dir);
}

std::string Paths::TemporaryCachePath() {
    return EnsureFolder(PersistentDataPath() + "/cache");
}

}  // namespace engine
