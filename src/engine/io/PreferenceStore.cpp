#include "engine/io/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/DateTime.h"
#include "engine/io/FileRead.h"
#include "engine/io/FileWrite.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Storage.h"

namespace engine {
namespace {

bool IsUnreadableCode(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A file path as the path of a SQLite URI ('?', '#' and '%' would end or change it).
std::string EncodeUriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7F) {
            out += fmt::format("%{:02X}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Why the store's folder takes no writes, in the player's words where the system can tell.
std::string WhyNotWritable(const std::string& path, const std::string& sqliteError) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    struct statvfs fs {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY) return "the folder is on a read-only disk";
        if (fs.f_bavail == 0) return "the disk is full";
    }
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) return "the folder cannot be written";
    return sqliteError;
}

// Runs a statement without results; the error text goes to `error`.
int Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        error = message ? message : sqlite3_errstr(rc);
    }
    sqlite3_free(message);
    return rc;
}

// The tables beside prefs: the last good copy of each value with its checksum, and the damaged
// bytes found (never emptied by the game). A row of prefs written by anything but this class drops
// its copy through the triggers, so a value an older game or a hand edit wrote is read as it is.
constexpr const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value);"
    "CREATE TABLE IF NOT EXISTS prefs_good(key TEXT PRIMARY KEY, value, sum INTEGER);"
    "CREATE TABLE IF NOT EXISTS prefs_damaged(key TEXT, value, found TEXT, source TEXT);"
    "CREATE TRIGGER IF NOT EXISTS prefs_good_insert AFTER INSERT ON prefs BEGIN "
    "DELETE FROM prefs_good WHERE key = NEW.key; END;"
    "CREATE TRIGGER IF NOT EXISTS prefs_good_update AFTER UPDATE ON prefs BEGIN "
    "DELETE FROM prefs_good WHERE key = OLD.key OR key = NEW.key; END;"
    "CREATE TRIGGER IF NOT EXISTS prefs_good_delete AFTER DELETE ON prefs BEGIN "
    "DELETE FROM prefs_good WHERE key = OLD.key; END;";

// Whether the process may write the file; errno of the failed open otherwise (0 when it is missing).
int WriteRefusal(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno == EACCES || errno == EPERM || errno == EROFS ? errno : 0;
}

// Whether a running SQLite connection holds the index file (it keeps a lock on it while open).
bool IndexInUse(const std::string& shm) {
    const int fd = ::open(shm.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // any byte of the file
    const bool inUse = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return inUse;
}

}  // namespace

PreferenceStore::Value PreferenceStore::ColumnValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(row, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(row, column);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, column)));
        }
        default:
            return std::monostate{};
    }
}

int64_t PreferenceStore::Checksum(const Value& value) {
    // FNV-1a over a kind mark and the value's bytes: a changed digit, a changed kind, a value cut
    // short all give another sum.
    uint64_t hash = 14695981039346656037ull;
    auto add = [&](std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    if (const auto* text = std::get_if<std::string>(&value)) {
        add("t");
        add(*text);
    } else if (const auto* integer = std::get_if<int64_t>(&value)) {
        add("i");
        add(std::to_string(*integer));
    } else if (const auto* real = std::get_if<double>(&value)) {
        add("r");
        add(fmt::format("{:.17g}", *real));
    } else {
        add("-");
    }
    return static_cast<int64_t>(hash);
}

PreferenceStore::~PreferenceStore() {
    Close();
}

void PreferenceStore::FinalizeStatements() {
    for (sqlite3_stmt** statement : {&upsert_, &erase_, &upsertGood_, &keepAside_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

void PreferenceStore::Close() {
    FinalizeStatements();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PreferenceStore::Open(const std::string& path) {
    Close();
    path_ = path;
    values_.clear();
    pending_.clear();
    clearAll_ = false;
    readOnly_ = false;
    readOnlyReason_.clear();
    good_.clear();
    uncopied_.clear();
    damaged_.clear();
    troubles_ = {};

    std::string error;
    std::error_code ec;
    struct stat before {};
    const bool existed = ::stat(path_.c_str(), &before) == 0;
    if (existed && !S_ISREG(before.st_mode)) {
        // A folder, a pipe or a device under the store's name: nothing to read, nothing to move.
        troubles_.openFailed = true;
        troubles_.openError = "the store's name is taken by something that is not a file";
        Log::Error(fmt::format("PreferenceStore: cannot open {}: {}", path_, troubles_.openError));
        return false;
    }
    std::string sideFileTrouble;
    const bool sideFilesWritable = MendSideFiles(sideFileTrouble);
    OpenOutcome outcome = sideFilesWritable ? OpenFile(error) : OpenOutcome::Failed;
    if (!sideFilesWritable) error = sideFileTrouble;
    std::string aside;
    if (outcome == OpenOutcome::Unreadable) {
        aside = SetAside(error);
        if (aside.empty()) {
            troubles_.openFailed = true;
            troubles_.openError = error;
            return false;
        }
        troubles_.setAside = aside;
        outcome = OpenFile(error);
    }
    if (outcome == OpenOutcome::Failed && (!sideFilesWritable || std::filesystem::exists(path_, ec))) {
        // The file is there but cannot be written: the player's progress is read and kept as it is.
        std::string readError;
        if (OpenFile(readError, OpenMode::ReadOnly) == OpenOutcome::Ok ||
            OpenFile(readError, OpenMode::Immutable) == OpenOutcome::Ok) {
            readOnly_ = true;
            readOnlyReason_ = sideFilesWritable ? WhyNotWritable(path_, error) : sideFileTrouble;
            CheckAgainstGoodCopies();
            Log::Error(fmt::format(
                "PreferenceStore: {} cannot be written ({}); opened read-only, progress is not saved", path_,
                readOnlyReason_ == error ? error : readOnlyReason_ + ": " + error));
            return true;
        }
    }
    if (outcome == OpenOutcome::Ok && sqlite3_db_readonly(db_, "main") == 1) {
        // SQLite opened a file it may not write for reading only.
        readOnly_ = true;
        readOnlyReason_ = WhyNotWritable(path_, "the file cannot be written");
        CheckAgainstGoodCopies();
        Log::Error(
            fmt::format("PreferenceStore: {} cannot be written ({}); opened read-only, progress is not saved",
                        path_, readOnlyReason_));
        return true;
    }
    if (outcome != OpenOutcome::Ok) {
        Log::Error(fmt::format("PreferenceStore: cannot open {}: {}", path_, error));
        Close();
        values_.clear();
        good_.clear();
        troubles_.openFailed = true;
        troubles_.openError = error;
        return false;
    }
    CheckAgainstGoodCopies();
    if (!aside.empty()) Salvage(aside);
    if (existed && before.st_size == 0 && values_.empty()) {
        troubles_.emptyFile = true;
        Log::Error(fmt::format(
            "PreferenceStore: {} was empty; whatever it held is gone, a fresh store starts", path_));
    }
    return true;
}

bool PreferenceStore::MendSideFiles(std::string& why) {
    // Only a writable store with an unwritable file beside it is this case; a store that cannot be
    // written itself (a read-only disk or folder) opens read-only with that reason.
    if (WriteRefusal(path_) != 0) return true;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path_ + suffix;
        const int refusal = WriteRefusal(side);
        if (refusal == 0) continue;
        // Left by a run under another user, or by a copy that kept a read-only mode: the owner may
        // give the write bit back; the index (-shm) holds nothing of its own and SQLite rebuilds it
        // from the log, so a stale one nobody holds open may go. The log itself is never removed.
        struct stat st {};
        if (::stat(side.c_str(), &st) == 0 &&
            ::chmod(side.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0 && WriteRefusal(side) == 0) {
            troubles_.mended = side + " had lost its write access; given back";
        } else if (std::string_view(suffix) == "-shm" && !IndexInUse(side) && ::unlink(side.c_str()) == 0) {
            troubles_.mended = side + " could not be written; the stale index was removed";
        } else {
            why = fmt::format("{} beside the store cannot be written ({})",
                              std::filesystem::path(side).filename().string(), std::strerror(refusal));
            return false;
        }
        Log::Warning("PreferenceStore: " + troubles_.mended);
    }
    return true;
}

void PreferenceStore::CheckAgainstGoodCopies() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values_) keys.push_back(key);
    for (const auto& [key, copy] : good_) {
        if (!values_.count(key)) keys.push_back(key);
    }
    for (const std::string& key : keys) {
        const auto main = values_.find(key);
        const auto copy = good_.find(key);
        if (copy == good_.end()) {
            // A store from before the copies, or a row another writer made: read as it is.
            if (main != values_.end() && !std::holds_alternative<std::monostate>(main->second))
                uncopied_.insert_or_assign(key, true);
            continue;
        }
        const bool copyChecks = Checksum(copy->second.value) == copy->second.sum;
        if (main != values_.end() && Checksum(main->second) == copy->second.sum) {
            if (!copyChecks) {
                Log::Warning(
                    fmt::format("PreferenceStore: the last good copy of '{}' was damaged; the value "
                                "checks out and its copy is written again",
                                key));
                uncopied_.insert_or_assign(key, true);
                damaged_.emplace_back("prefs_good", key);
            }
            continue;
        }
        if (main != values_.end() && copyChecks == false && main->second == copy->second.value) {
            // Both agree and only the checksum changed.
            uncopied_.insert_or_assign(key, true);
            continue;
        }
        if (copyChecks) {
            if (main != values_.end()) damaged_.emplace_back("prefs", key);
            Log::Error(
                fmt::format("PreferenceStore: the stored value of '{}' was damaged ({}); taken back from "
                            "its last good copy, the damaged bytes kept aside",
                            key, main == values_.end() ? "its row is gone" : "its checksum differs"));
            values_.insert_or_assign(key, copy->second.value);
            pending_.insert_or_assign(key, copy->second.value);
            troubles_.recovered.push_back(key);
            continue;
        }
        // Neither the value nor its copy checks out: the value stays as read (its reader judges it)
        // and the copy's bytes are kept aside.
        Log::Warning(
            fmt::format("PreferenceStore: '{}' and its last good copy both fail their checksum; "
                        "the value is read as it is",
                        key));
        damaged_.emplace_back("prefs_good", key);
        if (main != values_.end()) uncopied_.insert_or_assign(key, true);
    }
    good_.clear();
}

void PreferenceStore::Salvage(const std::string& aside) {
    // The moved file, read without a check and without its journal: every row that still reads. A
    // file cut short still claims its old length in its header, which makes every read fail; a
    // copy beside it with the length it has is read instead (and removed).
    std::string source = aside;
    const std::string shortened = aside + ".salvage";
    if (std::optional<std::string> bytes = ReadRegularFile(aside, 256u << 20);
        bytes && bytes->size() >= 100) {
        const auto byteAt = [&](size_t i) {
            return static_cast<uint32_t>(static_cast<unsigned char>((*bytes)[i]));
        };
        const uint32_t pageSize =
            (byteAt(16) << 8 | byteAt(17)) == 1 ? 65536u : (byteAt(16) << 8 | byteAt(17));
        const uint32_t claimed = byteAt(28) << 24 | byteAt(29) << 16 | byteAt(30) << 8 | byteAt(31);
        const uint32_t pages = pageSize >= 512 ? static_cast<uint32_t>(bytes->size() / pageSize) : 0;
        if (pages > 0 && claimed > pages) {
            for (int i = 0; i < 4; ++i) (*bytes)[28 + i] = static_cast<char>(pages >> (24 - 8 * i));
            bytes->resize(static_cast<size_t>(pages) * pageSize);
            if (WriteWholeFile(shortened, *bytes)) source = shortened;
        }
    }
    struct RemoveAfter {
        std::string path;
        ~RemoveAfter() {
            if (!path.empty()) ::unlink(path.c_str());
        }
    } removeAfter{source == shortened ? shortened : std::string()};
    sqlite3* db = nullptr;
    const std::string uri = "file:" + EncodeUriPath(source) + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    // A scan stops at the first damaged page; the rows past it are then looked up one by one by
    // their row number, each lookup going round the pages that no longer read.
    auto readRows = [&](const std::string& table, const char* columns, auto&& take) {
        const std::string scanSql = "SELECT rowid, " + std::string(columns) + " FROM " + table;
        const std::string oneSql = scanSql + " WHERE rowid = ?1";
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, scanSql.c_str(), -1, &select, nullptr) != SQLITE_OK) {
            sqlite3_finalize(select);
            return;
        }
        int64_t highest = 0;
        auto takeRow = [&](sqlite3_stmt* row) {
            highest = std::max<int64_t>(highest, sqlite3_column_int64(row, 0));
            if (sqlite3_column_type(row, 1) == SQLITE_NULL) return;
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            take(std::string(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 1))), row);
        };
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) takeRow(select);
        sqlite3_finalize(select);
        if (rc == SQLITE_DONE) return;
        constexpr int64_t kLookups = 20000;  // far more rows than the game writes
        if (sqlite3_prepare_v2(db, oneSql.c_str(), -1, &select, nullptr) != SQLITE_OK) {
            sqlite3_finalize(select);
            return;
        }
        for (int64_t rowid = 1; rowid <= kLookups; ++rowid) {
            sqlite3_bind_int64(select, 1, rowid);
            if (sqlite3_step(select) == SQLITE_ROW) takeRow(select);
            sqlite3_reset(select);
        }
        sqlite3_finalize(select);
    };
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, GoodCopy, std::less<>> good;
    readRows("prefs", "key, value", [&](std::string key, sqlite3_stmt* row) {
        values.insert_or_assign(std::move(key), ColumnValue(row, 2));
    });
    readRows("prefs_good", "key, value, sum", [&](std::string key, sqlite3_stmt* row) {
        good.insert_or_assign(std::move(key), GoodCopy{ColumnValue(row, 2), sqlite3_column_int64(row, 3)});
    });
    sqlite3_close_v2(db);

    size_t taken = 0;
    auto take = [&](const std::string& key, const Value& value) {
        if (std::holds_alternative<std::monostate>(value)) return;
        Put(key, value);
        ++taken;
    };
    for (const auto& [key, value] : values) {
        const auto copy = good.find(key);
        if (copy == good.end() || Checksum(value) == copy->second.sum) {
            take(key, value);
        } else if (Checksum(copy->second.value) == copy->second.sum) {
            take(key, copy->second.value);
        }
    }
    for (const auto& [key, copy] : good) {
        if (!values.count(key) && Checksum(copy.value) == copy.sum) take(key, copy.value);
    }
    troubles_.salvaged = taken;
    Log::Error(
        fmt::format("PreferenceStore: {} value(s) read back from the file moved aside ({})", taken, aside));
}

void PreferenceStore::KeepDamaged(std::string_view key) {
    damaged_.emplace_back("prefs", std::string(key));
    troubles_.lost.emplace_back(key);
}

PreferenceStore::OpenOutcome PreferenceStore::OpenFile(std::string& error, OpenMode mode) {
    Close();
    values_.clear();
    // Read-only, the saves still in the write-ahead log are read when SQLite can use the files
    // beside the store; immutable, nothing at all is made beside it (a read-only folder without
    // them), and the values are those of the file itself.
    const bool readOnly = mode != OpenMode::ReadWrite;
    const std::string uri =
        "file:" + EncodeUriPath(path_) + (mode == OpenMode::Immutable ? "?immutable=1" : "?mode=ro");
    const int openRc =
        readOnly ? sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                 : sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (openRc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(openRc);
        Close();
        return IsUnreadableCode(openRc) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // Anything wrong with the file itself, or a prefs table of another shape, makes it unreadable;
    // a locked or unwritable file is only a failure (it is not ours to move).
    auto fail = [&](int rc) {
        Close();
        return IsUnreadableCode(rc) ? OpenOutcome::Unreadable : OpenOutcome::Failed;
    };
    auto unreadable = [&]() {
        Close();
        return OpenOutcome::Unreadable;
    };

    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return fail(rc);
    }
    rc = sqlite3_step(check);
    const std::string verdict = rc == SQLITE_ROW && sqlite3_column_text(check, 0)
                                    ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                                    : "";
    if (rc != SQLITE_ROW) error = sqlite3_errmsg(db_);
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail(rc);
    if (verdict != "ok") {
        // The report lists every damaged page; its first lines are enough for the log.
        std::string summary = verdict.substr(0, 200);
        std::replace(summary.begin(), summary.end(), '\n', ' ');
        error = "damaged: " + summary;
        return unreadable();
    }

    // A save is one transaction in a write-ahead log: all or nothing, and once Save returns the
    // values survive the game being killed. The log is flushed to disk at checkpoints rather than at
    // every save (a phone's own preference files are not flushed per write either), which keeps a
    // save well under the frame budget; the log is folded back into the file when the store closes.
    if (!readOnly) {
        rc = Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", error);
        if (rc != SQLITE_OK) return fail(rc);
        rc = Exec(db_, kSchemaSql, error);
        if (rc != SQLITE_OK) return fail(rc);
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return (rc & 0xFF) == SQLITE_ERROR ? unreadable() : fail(rc);
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) == SQLITE_NULL) continue;
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        values_.insert_or_assign(std::move(key), ColumnValue(select, 1));
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail(rc);
    }

    // The good copies; a store from before them has none (read-only, not even the table).
    good_.clear();
    if (sqlite3_prepare_v2(db_, "SELECT key, value, sum FROM prefs_good", -1, &select, nullptr) ==
        SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            if (sqlite3_column_type(select, 0) == SQLITE_NULL) continue;
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
            good_.insert_or_assign(std::move(key),
                                   GoodCopy{ColumnValue(select, 1), sqlite3_column_int64(select, 2)});
        }
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
        sqlite3_finalize(select);
        if (rc != SQLITE_DONE) {
            values_.clear();
            good_.clear();
            return fail(rc);
        }
    } else {
        sqlite3_finalize(select);
        if (!readOnly) {
            error = sqlite3_errmsg(db_);
            values_.clear();
            return unreadable();
        }
    }
    if (readOnly) return OpenOutcome::Ok;

    const char* upsertSql =
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    rc = sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs_good(key, value, sum) VALUES(?1, ?2, ?3) ON CONFLICT(key) "
                                "DO UPDATE SET value = excluded.value, sum = excluded.sum",
                                -1, &upsertGood_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(
            db_,
            "INSERT INTO prefs_damaged(key, value, found, source) SELECT key, value, ?2, ?3 "
            "FROM prefs WHERE key = ?1 AND ?3 = 'prefs' UNION ALL SELECT key, value, ?2, ?3 "
            "FROM prefs_good WHERE key = ?1 AND ?3 = 'prefs_good'",
            -1, &keepAside_, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        values_.clear();
        return (rc & 0xFF) == SQLITE_ERROR ? unreadable() : fail(rc);
    }
    return OpenOutcome::Ok;
}

std::string PreferenceStore::SetAside(const std::string& reason) {
    Close();
    namespace fs = std::filesystem;
    const std::string stamp = DateTime::UtcNow().ToString("yyyyMMdd-HHmmss");
    std::string aside = path_ + ".corrupt-" + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = path_ + ".corrupt-" + stamp + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error(fmt::format("PreferenceStore: {} cannot be read ({}) and cannot be moved aside: {}", path_,
                               reason, ec.message()));
        return {};
    }
    // A journal left beside the broken file belongs to it; left in place it would be replayed into
    // the fresh store.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
    }
    Log::Error(
        fmt::format("PreferenceStore: {} cannot be read ({}); moved it to {} and started a fresh store",
                    path_, reason, aside));
    return aside;
}

bool PreferenceStore::WriteChanges(bool everything, std::string& error, int& code) {
    code = Exec(db_, "BEGIN IMMEDIATE", error);
    if (code != SQLITE_OK) return false;

    auto bindValue = [&](sqlite3_stmt* statement, const Value& value) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            return sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()),
                                     SQLITE_TRANSIENT);
        }
        if (const auto* integer = std::get_if<int64_t>(&value))
            return sqlite3_bind_int64(statement, 2, *integer);
        if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, 2, *real);
        return sqlite3_bind_null(statement, 2);
    };
    auto run = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    auto upsertGood = [&](const std::string& key, const Value& value) {
        if (std::holds_alternative<std::monostate>(value)) return SQLITE_OK;
        int rc =
            sqlite3_bind_text(upsertGood_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = bindValue(upsertGood_, value);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsertGood_, 3, Checksum(value));
        return rc == SQLITE_OK ? run(upsertGood_) : rc;
    };
    // The row first (its trigger drops the old copy), then its new good copy.
    auto upsert = [&](const std::string& key, const Value& value) {
        int rc = sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = bindValue(upsert_, value);
        if (rc == SQLITE_OK) rc = run(upsert_);
        return rc == SQLITE_OK ? upsertGood(key, value) : rc;
    };

    int rc = SQLITE_OK;
    // Damaged bytes go aside before anything replaces them.
    const std::string found = DateTime::UtcNow().ToString("yyyyMMdd-HHmmss");
    for (auto it = damaged_.begin(); rc == SQLITE_OK && it != damaged_.end(); ++it) {
        rc = sqlite3_bind_text(keepAside_, 1, it->second.data(), static_cast<int>(it->second.size()),
                               SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(keepAside_, 2, found.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(keepAside_, 3, it->first.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = run(keepAside_);
    }
    if (everything || clearAll_) rc = Exec(db_, "DELETE FROM prefs", error);
    if (everything) {
        for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) {
            // Values of a kind the game never writes were not read, so they cannot be rewritten.
            if (!std::holds_alternative<std::monostate>(it->second)) rc = upsert(it->first, it->second);
        }
    } else {
        for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
            if (it->second) {
                rc = upsert(it->first, *it->second);
            } else {
                rc = sqlite3_bind_text(erase_, 1, it->first.data(), static_cast<int>(it->first.size()),
                                       SQLITE_TRANSIENT);
                if (rc == SQLITE_OK) rc = run(erase_);
            }
        }
    }
    if (!everything) {
        // Good copies missing or stale since the open (a store from before them, a damaged copy).
        for (auto it = uncopied_.begin(); rc == SQLITE_OK && it != uncopied_.end(); ++it) {
            if (pending_.count(it->first)) continue;
            if (const Value* value = Find(it->first)) rc = upsertGood(it->first, *value);
        }
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT", error);
    if (rc != SQLITE_OK) {
        if (error.empty()) error = sqlite3_errmsg(db_);
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        code = rc;
        return false;
    }
    return true;
}

bool PreferenceStore::Save() {
    // Copies still to write (or damaged bytes to keep) alone do not make a save fail.
    if (!HasUnsavedChanges() && (readOnly_ || !db_ || (uncopied_.empty() && damaged_.empty()))) return true;
    if (readOnly_) {
        Log::Error(fmt::format("PreferenceStore: cannot save, {} is read-only ({})", path_, readOnlyReason_));
        return false;
    }
    if (!db_) {
        Log::Error(fmt::format("PreferenceStore: cannot save, no store file is open ({})",
                               path_.empty() ? std::string("never opened") : path_));
        return false;
    }
    std::string error;
    int code = SQLITE_OK;
    bool saved = WriteChanges(false, error, code);
    if (!saved && IsUnreadableCode(code)) {
        // The file broke under us. Memory holds every value, so a fresh file gets all of them.
        auto values = values_;
        const bool reopened = !SetAside(error).empty() && OpenFile(error) == OpenOutcome::Ok;
        values_ = std::move(values);
        if (reopened) {
            saved = WriteChanges(true, error, code);
        } else {
            Close();
        }
    }
    if (!saved) {
        Log::Error(fmt::format("PreferenceStore: saving {} failed: {}", path_, error));
        return false;
    }
    pending_.clear();
    uncopied_.clear();
    damaged_.clear();
    clearAll_ = false;
    StorageWritten();
    return true;
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PreferenceStore::Put(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), std::move(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

int64_t PreferenceStore::GetInt(std::string_view key, int64_t defaultValue) const {
    const Value* value = Find(key);
    const auto* integer = value ? std::get_if<int64_t>(value) : nullptr;
    return integer ? *integer : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const auto* real = value ? std::get_if<double>(value) : nullptr;
    return real ? static_cast<float>(*real) : defaultValue;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
void PreferenceStore::SetInt(std::string_view key, int64_t value) {
    Put(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, static_cast<double>(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

PreferenceStore& PreferenceStore::Current() {
    static PreferenceStore store;
    return store;
}

std::string PreferenceStore::DefaultPath() {
    return Paths::PersistentDataPath() + "/" + std::string(kFileName);
}

PreferenceStore& Prefs() {
    return PreferenceStore::Current();
}

}  // namespace engine
