/*
 * Keeps finished games as files in one folder, lists and finds them, and holds the replay waiting
 * to be watched. Store writes a game under a name that sorts by time, copies it over the best of
 * its kind when it scores higher, then deletes the oldest recent files. Loading goes through Read,
 * which hands the current rules and table hash to the decoder; a file it rejects does not appear
 * in List or Best. The watch slot and the last stored path are shared by the whole program.
 */
#include "shell/replay/ReplayLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/LevelDifficulty.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "stage/GameStageManager.h"

namespace fs = std::filesystem;

namespace {

// The one replay waiting to be watched. Shared ownership keeps it alive for whoever took it from
// PendingWatch, even after EndWatch empties the slot.
struct WatchSlot {
    std::shared_ptr<const StageReplay> replay;
    bool fromCommandLine = false;
};

WatchSlot& Slot() {
    static WatchSlot slot;
    return slot;
}

std::string& LastStoredPath() {
    static std::string path;
    return path;
}

constexpr const char* kExtension = ".torreplay";

std::string DifficultyName(int difficulty) {
    switch (static_cast<LevelDifficulty>(difficulty)) {
        case LevelDifficulty::Normal:
            return "normal";
        case LevelDifficulty::Hard:
            return "hard";
        // Any other value, even one outside the enum, counts as easy.
        default:
            return "easy";
    }
}

// A daily date takes precedence over the difficulty, so a daily game competes only with games of
// its own date, as in daily-2027-01-05.torreplay.
std::string BestName(const StageReplayHeader& h) {
    return h.daily.empty() ? "best-" + DifficultyName(h.difficulty) + kExtension
                           : "daily-" + h.daily + kExtension;
}

// The name alone separates the recent games, which Store may delete, from the best ones, which it
// keeps.
bool IsRecent(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.rfind("game-", 0) == 0 && p.extension() == kExtension;
}

}  // namespace

std::string ReplayLibrary::Folder() {
    const std::string folder = engine::Paths::PersistentDataPath() + "/replays";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) engine::Log::Error("Replays: cannot make " + folder + ": " + ec.message());
    return folder;
}

// Chains the texts of both tables into one hash on the first call and keeps it for the rest of the
// run. The order of the names is part of the result, and a table that does not load is left out.
uint64_t ReplayLibrary::TablesHash() {
    static const uint64_t hash = [] {
        uint64_t h = 0xcbf29ce484222325ull;
        for (const char* table : {"LevelTbl", "ItemTbl"}) {
            const std::optional<std::string> text = engine::Resources::Load(table);
            if (text) h = Fnv1a64(text->data(), text->size(), h);
        }
        return h;
    }();
    return hash;
}

std::string ReplayLibrary::BuildName() {
    return std::string("torello ") + TORELLO_GAME_VERSION;
}

std::string ReplayLibrary::Store(const StageReplay& replay) {
    const std::string folder = Folder();
    // Names sort by time: the game's start, then a number for games started in the same second.
    std::string path;
    for (int n = 0; n < 100; ++n) {
        // Zero padding makes the order of names the order of time, which the deletion below relies
        // on; unpadded, 1000 would sort before 999. A negative start is written as 0.
        path = fmt::format("{}/game-{:012d}-{:02d}{}", folder,
                           std::max<int64_t>(0, replay.header.startedUnix), n, kExtension);
        std::error_code ec;
        if (!fs::exists(path, ec)) break;
    }
    std::string error;
    if (!WriteStageReplayFile(path, replay, &error)) {
        engine::Log::Error("Replays: " + error);
        return {};
    }
    // Set only once the file is written, so a failed store leaves the previous game as the last
    // one.
    LastStoredPath() = path;

    // The best of its difficulty (or daily board) is a copy of its own, kept when the recent ones go.
    const std::string bestPath = folder + "/" + BestName(replay.header);
    const StageReplayDecoded best = Read(bestPath);
    // A best file that is absent or rejected by Read is replaced too; on an equal score the older
    // game stays.
    if (!best.replay || best.replay->result.score < replay.result.score) {
        if (!WriteStageReplayFile(bestPath, replay, &error)) engine::Log::Error("Replays: " + error);
    }

    std::vector<fs::path> recent;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        if (e.is_regular_file(ec) && IsRecent(e.path())) recent.push_back(e.path());
    }
    std::sort(recent.begin(), recent.end());
    // Adding on the left avoids the unsigned wrap that size minus kRecentGames would give with few
    // files. If the limit were 20, 22 files would lose indices 0 and 1, the oldest.
    for (size_t i = 0; i + kRecentGames < recent.size(); ++i) fs::remove(recent[i], ec);
    return path;
}

StageReplayDecoded ReplayLibrary::Read(const std::string& path) {
    return ReadStageReplayFile(path, Rules(), TablesHash());
}

std::vector<ReplayLibrary::Entry> ReplayLibrary::List() {
    std::vector<Entry> entries;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(Folder(), ec)) {
        if (!e.is_regular_file(ec) || e.path().extension() != kExtension) continue;
        const StageReplayDecoded d = Read(e.path().string());
        if (!d.replay) {
            engine::Log::Info("Replays: " + e.path().filename().string() + " is not played: " + d.error);
            continue;
        }
        Entry entry;
        entry.path = e.path().string();
        entry.header = d.replay->header;
        entry.result = d.replay->result;
        entry.best = !IsRecent(e.path());
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.header.startedUnix != b.header.startedUnix) return a.header.startedUnix > b.header.startedUnix;
        // For the same start the recent file sorts ahead of the best one (false before true), so
        // the merge below keeps the recent file's path and only adds the best mark.
        return a.best < b.best;
    });
    // A best game that is still among the recent ones is listed once, as the best.
    std::vector<Entry> unique;
    for (Entry& e : entries) {
        // The start second alone could merge two different games, so the ring state has to agree
        // as well.
        auto same = [&](const Entry& o) {
            return o.header.startedUnix == e.header.startedUnix && o.header.ringState == e.header.ringState;
        };
        auto it = std::find_if(unique.begin(), unique.end(), same);
        if (it == unique.end()) {
            unique.push_back(std::move(e));
        } else if (e.best) {
            it->best = true;
        }
    }
    return unique;
}

// Fills just the header fields BestName needs to form the file name. When that file cannot be
// read, the entry comes back with its default values.
ReplayLibrary::Entry ReplayLibrary::Best(int difficulty, const std::string& daily) {
    StageReplayHeader h;
    h.difficulty = difficulty;
    h.daily = daily;
    const std::string path = Folder() + "/" + BestName(h);
    Entry entry;
    const StageReplayDecoded d = Read(path);
    if (!d.replay) return entry;
    entry.path = path;
    entry.header = d.replay->header;
    entry.result = d.replay->result;
    entry.best = true;
    return entry;
}

std::string ReplayLibrary::FindFor(int difficulty, int score, int64_t unixTime) {
    return FindIn(List(), difficulty, score, unixTime);
}

// Returns the first match, which is the newest game when the entries come from List, or an empty
// path. Daily games are passed over.
std::string ReplayLibrary::FindIn(const std::vector<Entry>& entries, int difficulty, int score,
                                  int64_t unixTime) {
    for (const Entry& e : entries) {
        if (e.header.difficulty != difficulty || e.result.score != score || !e.header.daily.empty()) continue;
        // A ranked row carries the game's end; the replay its start.
        const int64_t end = e.header.startedUnix + static_cast<int64_t>(e.result.playSeconds);
        // A time of 0 matches on difficulty and score alone. Otherwise the window runs from a
        // minute before the start to an hour after the end: a game started at 1000 that lasted 200
        // seconds matches 940 to 4800.
        if (unixTime == 0 || (unixTime >= e.header.startedUnix - 60 && unixTime <= end + 3600)) return e.path;
    }
    return {};
}

const std::string& ReplayLibrary::LastStored() {
    return LastStoredPath();
}

void ReplayLibrary::Watch(std::shared_ptr<const StageReplay> replay, bool fromCommandLine) {
    Slot().replay = std::move(replay);
    Slot().fromCommandLine = fromCommandLine;
}

// Looking does not empty the slot; the replay stays until EndWatch or the next Watch.
std::shared_ptr<const StageReplay> ReplayLibrary::PendingWatch() {
    return Slot().replay;
}

bool ReplayLibrary::WatchFromCommandLine() {
    return Slot().replay && Slot().fromCommandLine;
}

void ReplayLibrary::EndWatch() {
    Slot() = WatchSlot{};
}

// On false the slot is untouched and the stage is not left: no game was stored, there is no stage,
// or the file was rejected.
bool WatchLastGame(GameStageManager* stage) {
    const std::string& path = ReplayLibrary::LastStored();
    if (path.empty() || !stage) return false;
    const StageReplayDecoded d = ReplayLibrary::Read(path);
    if (!d.replay) {
        engine::Log::Error("Replays: " + path + " cannot be watched: " + d.error);
        return false;
    }
    // The slot is filled before the click below, so the replay is already waiting when the scene
    // change looks for it.
    ReplayLibrary::Watch(std::make_shared<const StageReplay>(*d.replay));
    // The way to the main menu goes to the watched game instead (GameStageHost::ChangeSceneToMainMenu).
    stage->OnMainMenuButtonClick();
    return true;
}
