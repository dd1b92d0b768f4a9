/*
 * Turns a resource name into the text of a file, or a folder into the names it holds. Load and
 * List both pass their argument through Refuse before touching the disk, then ask Root for the
 * assets folder and walk kSearchFolders under it. The only state kept between calls is the folder
 * given to SetRoot, held behind a mutex; everything else is worked out anew on each call, so a new
 * root takes effect from the next one.
 */
#include "engine/io/Resources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "engine/io/AppIdentity.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The order is the precedence in Load. The empty entry comes first, so a name that already carries
// its extension matches as written. List accepts the same set.
constexpr std::array<std::string_view, 5> kExtensions = {"", ".tsv", ".csv", ".txt", ".json"};
constexpr std::array<std::string_view, 2> kSearchFolders = {"tables", ""};

struct RootState {
    std::mutex mutex;
    std::string root;
};

// Built on first use, so SetRoot also works while other static objects are still being
// constructed.
RootState& State() {
    static RootState state;
    return state;
}

// Reads Linux's link to the running program. Where that link cannot be read the result is empty,
// and Root skips the folders beside the program.
std::string ExecutableDir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// A name is a relative path of plain parts separated by '/'; the empty name is only a folder.
bool IsSafeName(std::string_view name) {
    if (!name.empty() && name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    // Checks whole parts, so "a/../b" is refused while "a..b" passes. A trailing slash yields one
    // last empty part, which is accepted.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// Writes a NUL as the two characters \0, so the refused name shows in full in the log.
std::string Printable(std::string_view name) {
    std::string out;
    for (char c : name) out += (c == '\0') ? std::string("\\0") : std::string(1, c);
    return out;
}

// True means the name was refused and logged, and the caller must stop.
bool Refuse(std::string_view what, std::string_view name) {
    if (IsSafeName(name)) return false;
    Log::Error("Resources: refused " + std::string(what) + " \"" + Printable(name) +
               "\": names are relative paths inside the assets folder");
    return true;
}

// The size check keeps a lone "/" from becoming an empty path.
std::string StripTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Sets stem only when it returns true: "English.json" gives "English", "a.b.tsv" gives "a.b". Dot
// files are skipped.
bool IsResourceFile(const fs::directory_entry& entry, std::string& stem) {
    std::error_code ec;
    if (!entry.is_regular_file(ec)) return false;
    const std::string fileName = entry.path().filename().string();
    if (fileName.empty() || fileName.front() == '.') return false;
    const std::string extension = entry.path().extension().string();
    if (std::find(kExtensions.begin(), kExtensions.end(), extension) == kExtensions.end()) return false;
    stem = extension.empty() ? fileName : entry.path().stem().string();
    return true;
}

}  // namespace

void Resources::SetRoot(const std::string& path) {
    RootState& s = State();
    std::lock_guard lock(s.mutex);
    s.root = path;
}

// The lock covers only the copy of the set root; the environment and disk are looked at after it
// is released.
std::string Resources::Root() {
    {
        RootState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.root.empty()) return s.root;
    }
    if (const char* env = AppEnv("ASSETS"); env && *env) return env;
    const AppIdentity& id = CurrentAppIdentity();
    if (const std::string exeDir = ExecutableDir(); !exeDir.empty()) {
        // The build tree keeps the assets beside the program; an installed copy keeps them in its
        // data folder (/usr/games/NAME with /usr/share/games/NAME/assets).
        std::error_code ec;
        if (fs::is_directory(exeDir + "/assets", ec)) return exeDir + "/assets";
        if (!id.installedAssetsDir.empty()) {
            const fs::path installed = (fs::path(exeDir) / id.installedAssetsDir).lexically_normal();
            if (fs::is_directory(installed, ec)) return StripTrailingSlash(installed.string());
        }
    }
    if (!id.defaultAssetsDir.empty()) return id.defaultAssetsDir;
    return ENGINE_BUILD_ASSETS_DIR;
}

// The first regular file wins, so tables/X.json is taken before X.tsv in the root. An empty name
// returns nullopt without a log line.
std::optional<std::string> Resources::Load(std::string_view name) {
    if (name.empty() || Refuse("resource", name)) return std::nullopt;
    const fs::path root = Root();
    for (std::string_view folder : kSearchFolders) {
        const fs::path base = folder.empty() ? root : root / folder;
        for (std::string_view extension : kExtensions) {
            const fs::path file = base / (std::string(name) + std::string(extension));
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) continue;
            std::ifstream in(file, std::ios::binary);
            // A file that exists but cannot be opened ends the search, so a later candidate never
            // silently takes its place.
            if (!in) {
                Log::Error("Resources: cannot read " + file.string());
                return std::nullopt;
            }
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder) {
    if (Refuse("folder", folder)) return {};
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    const fs::path root = Root();
    // The set sorts the names and merges a stem found in both search folders or under two
    // extensions.
    std::set<std::string> names;
    for (std::string_view search : kSearchFolders) {
        fs::path dir = search.empty() ? root : root / search;
        if (!prefix.empty()) dir /= prefix;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        // The error_code forms do not throw; an error ends this folder's walk and keeps the names
        // gathered so far.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string stem;
            if (IsResourceFile(*it, stem)) names.insert(prefix.empty() ? stem : prefix + "/" + stem);
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace engine
