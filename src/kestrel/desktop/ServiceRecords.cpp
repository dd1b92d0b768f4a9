/*
 * Keeps scores and achievements in SQLite. Writers open the store with Open(path, true), which
 * also creates the tables; readers open it read-only and treat a missing file or table as an empty
 * result. The three achievement methods differ only in the small function they hand to
 * ChangeAchievement, which reads the row, applies it, settles the unlock time and writes the row
 * back. Times come from the caller; no clock is read here.
 */
#include "kestrel/desktop/ServiceRecords.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include <sqlite3.h>

#include "engine/io/FileRead.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"

namespace Quillon::Kestrel::Desktop {
namespace {

// Runs at each opening for writing, so every statement needs IF NOT EXISTS. The primary key on
// `name` is what the ON CONFLICT(name) clause in ChangeAchievement relies on.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS leaderboard_scores("
    " leaderboard TEXT NOT NULL, score INTEGER NOT NULL, submitted INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS leaderboard_scores_by_board ON leaderboard_scores(leaderboard, score);"
    "CREATE TABLE IF NOT EXISTS achievements("
    " name TEXT PRIMARY KEY, steps INTEGER NOT NULL DEFAULT 0, maximum INTEGER NOT NULL DEFAULT 0,"
    " unlocked INTEGER NOT NULL DEFAULT 0);";

// sqlite3_close refuses to close a connection that still has unfinalized statements. Callers
// therefore declare the Db before its Statements, so that the statements are destroyed first.
struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, Closer>;

struct Finalizer {
    void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Opens the store with the two tables in place; null (and a log line) when it cannot be used.
Db Open(const std::string& path, bool write) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    // A read must not create the file, so a missing store ends here without a log line and readers
    // return their empty result.
    if (!write && !exists) return nullptr;  // nothing kept yet
    if (exists && !engine::IsRegularFile(path)) {
        // A pipe or a folder under the store's name would hold or fail every call.
        engine::Log::Error("Game service records: " + path + " is not a regular file; nothing is kept");
        return nullptr;
    }
    sqlite3* raw = nullptr;
    const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
        engine::Log::Error("Game service records: cannot open " + path + ": " +
                           (raw ? sqlite3_errmsg(raw) : "out of memory"));
        // SQLite usually hands out a handle even when opening fails; it carries the error text and
        // must still be closed. Closing a null handle does nothing.
        sqlite3_close(raw);
        return nullptr;
    }
    Db db(raw);
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(raw, 2000);
    if (write) {
        char* message = nullptr;
        if (sqlite3_exec(raw, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
            engine::Log::Error("Game service records: cannot prepare " + path + ": " +
                               (message ? message : "unknown error"));
            sqlite3_free(message);
            return nullptr;
        }
    }
    return db;
}

// Returns null when the SQL cannot be compiled, without a log line. Readers then return nothing
// and writers return false.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        // A store written by an older run may not have the tables yet: nothing to read then.
        return nullptr;
    }
    return Statement(raw);
}

// One step carries out a whole INSERT, which ends in SQLITE_DONE. The error text is taken at once
// because it belongs to the connection's latest call.
bool Run(sqlite3* db, sqlite3_stmt* st, const std::string& what) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    engine::Log::Error("Game service records: cannot " + what + ": " + sqlite3_errmsg(db));
    return false;
}

// Expects the columns in the order name, steps, maximum, unlocked; both SELECTs that feed it must
// keep that order. The name is copied into the entry because SQLite's pointer lasts only until the
// statement moves on. NULL numbers read as 0.
AchievementEntry ReadAchievement(sqlite3_stmt* st) {
    AchievementEntry e;
    // A row written by something else may lack its name (NULL): it reads as no name.
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    e.name = name ? name : "";
    e.steps = sqlite3_column_int(st, 1);
    e.maximum = sqlite3_column_int(st, 2);
    e.unlocked_unix = sqlite3_column_int64(st, 3);
    return e;
}

}  // namespace

ServiceRecords::ServiceRecords(std::string path)
    : path_(path.empty() ? engine::PreferenceStore::DefaultPath() : std::move(path)) {}

// Returns true for a skipped repeat as well, although no row is added. After 100 and 250, another
// 250 is skipped. After 250 and 100, a new 250 is kept because the last row is 100. After 250 and
// 100, another 100 is kept too, since it is not the best. Within one second, rowid decides which
// row is last.
bool ServiceRecords::SubmitScore(const std::string& leaderboard, int64_t score, int64_t now_unix) {
    Db db = Open(path_, true);
    if (!db) return false;
    // The board's best sent again right after itself is the same best repeated (as a game that
    // submits its best after every game does), not a new game.
    if (Statement last = Prepare(db.get(),
                                 "SELECT score, score = (SELECT MAX(score) FROM leaderboard_scores WHERE "
                                 "leaderboard = ?1) FROM leaderboard_scores WHERE leaderboard = ?1 "
                                 "ORDER BY submitted DESC, rowid DESC LIMIT 1")) {
        // The query names ?1 twice, so this one binding fills both places.
        sqlite3_bind_text(last.get(), 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(last.get()) == SQLITE_ROW && sqlite3_column_int64(last.get(), 0) == score &&
            sqlite3_column_int(last.get(), 1) != 0)
            return true;
    }
    Statement st =
        Prepare(db.get(), "INSERT INTO leaderboard_scores(leaderboard, score, submitted) VALUES(?,?,?)");
    if (!st) return false;
    sqlite3_bind_text(st.get(), 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st.get(), 2, score);
    sqlite3_bind_int64(st.get(), 3, now_unix);
    return Run(db.get(), st.get(), "keep the score of " + leaderboard);
}

namespace {

// Reads the achievement, lets `change` move its steps, writes it back; one transaction.
bool ChangeAchievement(const std::string& path, const std::string& name, int64_t now_unix,
                       const std::function<void(AchievementEntry&)>& change) {
    Db db = Open(path, true);
    if (!db) return false;
    // Takes the write lock before the row is read. With a plain BEGIN, another run could change
    // the row between the read and the write, and its steps would be lost.
    sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // With no stored row, the change starts from this entry: the given name, 0 steps, no maximum,
    // not unlocked.
    AchievementEntry e;
    e.name = name;
    if (Statement read =
            Prepare(db.get(), "SELECT name, steps, maximum, unlocked FROM achievements WHERE name=?")) {
        sqlite3_bind_text(read.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(read.get()) == SQLITE_ROW) e = ReadAchievement(read.get());
    }
    change(e);
    // Lifts negative steps, for instance from a stored row, to 0 before they are compared and
    // written.
    e.steps = std::max(e.steps, 0);
    // Reaching the maximum unlocks: 10 steps of 10 with time 0 take now_unix. A time already set
    // stays, and a maximum of 0 never unlocks here, only through Unlock.
    if (e.unlocked_unix == 0 && e.maximum > 0 && e.steps >= e.maximum) e.unlocked_unix = now_unix;
    Statement write = Prepare(db.get(),
                              "INSERT INTO achievements(name, steps, maximum, unlocked) VALUES(?,?,?,?) "
                              "ON CONFLICT(name) DO UPDATE SET steps=excluded.steps, "
                              "maximum=excluded.maximum, unlocked=excluded.unlocked");
    bool ok = false;
    if (write) {
        sqlite3_bind_text(write.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(write.get(), 2, e.steps);
        sqlite3_bind_int(write.get(), 3, e.maximum);
        sqlite3_bind_int64(write.get(), 4, e.unlocked_unix);
        ok = Run(db.get(), write.get(), "keep the achievement " + name);
    }
    sqlite3_exec(db.get(), ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

}  // namespace

// Fills the steps up to a known maximum, so an unlocked achievement does not show as half done.
// Unlocking again keeps the first time.
bool ServiceRecords::Unlock(const std::string& name, int64_t now_unix) {
    return ChangeAchievement(path_, name, now_unix, [now_unix](AchievementEntry& e) {
        if (e.maximum > 0) e.steps = e.maximum;
        if (e.unlocked_unix == 0) e.unlocked_unix = now_unix;
    });
}

// A maximum of 0 or less leaves the stored one in force, and a negative numSteps counts as 0. With
// 8 steps of 10, adding 5 gives 13, which is cut to 10, and ChangeAchievement then sets the unlock
// time. The lambda can capture by reference because it is called before ChangeAchievement returns.
bool ServiceRecords::Increment(const std::string& name, int32_t numSteps, int32_t maximum, int64_t now_unix) {
    return ChangeAchievement(path_, name, now_unix, [&](AchievementEntry& e) {
        if (maximum > 0) e.maximum = maximum;
        // Added in 64 bits so that the sum cannot overflow before it is cut to the maximum.
        const int64_t sum = int64_t{e.steps} + std::max(numSteps, 0);
        e.steps = static_cast<int32_t>(e.maximum > 0 ? std::min<int64_t>(sum, e.maximum) : sum);
    });
}

// With 6 stored, a current of 4 leaves 6; a current of 15 with maximum 10 gives 10. Only the new
// value is cut: 8 stored steps stay 8 when the maximum drops to 5, and that also counts as
// reached.
bool ServiceRecords::SetSteps(const std::string& name, int32_t current, int32_t maximum, int64_t now_unix) {
    return ChangeAchievement(path_, name, now_unix, [&](AchievementEntry& e) {
        if (maximum > 0) e.maximum = maximum;
        // Steps never go back, as on the phone's game services.
        e.steps = std::max(e.steps, e.maximum > 0 ? std::min(current, e.maximum) : current);
    });
}

// A count of 0 gives an empty list; a negative one lifts the limit, as SQLite reads a negative
// LIMIT.
std::vector<ScoreEntry> ServiceRecords::TopScores(const std::string& leaderboard, int count) const {
    std::vector<ScoreEntry> out;
    Db db = Open(path_, false);
    if (!db) return out;
    Statement st = Prepare(db.get(),
                           "SELECT score, submitted FROM leaderboard_scores WHERE leaderboard=? "
                           "ORDER BY score DESC, submitted ASC, rowid ASC LIMIT ?");
    if (!st) return out;
    sqlite3_bind_text(st.get(), 1, leaderboard.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.get(), 2, count);
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        out.push_back({sqlite3_column_int64(st.get(), 0), sqlite3_column_int64(st.get(), 1)});
    return out;
}

// A real score of 0 differs from the empty result only by its submitted time.
ScoreEntry ServiceRecords::Best(const std::string& leaderboard) const {
    const std::vector<ScoreEntry> top = TopScores(leaderboard, 1);
    return top.empty() ? ScoreEntry{} : top.front();
}

std::vector<AchievementEntry> ServiceRecords::Achievements() const {
    std::vector<AchievementEntry> out;
    Db db = Open(path_, false);
    if (!db) return out;
    Statement st = Prepare(db.get(), "SELECT name, steps, maximum, unlocked FROM achievements ORDER BY name");
    if (!st) return out;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        AchievementEntry e = ReadAchievement(st.get());
        // SQLite lets a TEXT PRIMARY KEY hold NULL, so such rows are possible; ReadAchievement
        // turns them into an empty name.
        if (e.name.empty()) {
            engine::Log::Warning("Game service records: an achievement row without a name is skipped");
            continue;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Searches the full list from Achievements. An unknown name gives an entry with that name, 0 steps
// and no unlock time, so callers cannot tell it from a missing store.
AchievementEntry ServiceRecords::Achievement(const std::string& name) const {
    for (AchievementEntry& e : Achievements())
        if (e.name == name) return e;
    AchievementEntry none;
    none.name = name;
    return none;
}

}  // namespace Quillon::Kestrel::Desktop
