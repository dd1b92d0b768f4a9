#include "engine/io/PreferenceStore.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/DateTime.h"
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

}  // namespace

PreferenceStore::~PreferenceStore() {
    Close();
}

void PreferenceStore::FinalizeStatements() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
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

    std::string error;
    OpenOutcome outcome = OpenFile(error);
    if (outcome == OpenOutcome::Unreadable) {
        const std::string aside = SetAside(error);
        if (aside.empty()) return false;
        outcome = OpenFile(error);
    }
    if (outcome == OpenOutcome::Failed && std::filesystem::exists(path_)) {
        // The file is there but cannot be written: the player's progress is read and kept as it is.
        std::string readError;
        if (OpenFile(readError, OpenMode::ReadOnly) == OpenOutcome::Ok ||
            OpenFile(readError, OpenMode::Immutable) == OpenOutcome::Ok) {
            readOnly_ = true;
            readOnlyReason_ = WhyNotWritable(path_, error);
            Log::Error(fmt::format(
                "PreferenceStore: {} cannot be written ({}: {}); opened read-only, progress is not saved",
                path_, readOnlyReason_, error));
            return true;
        }
    }
    if (outcome == OpenOutcome::Ok && sqlite3_db_readonly(db_, "main") == 1) {
        // SQLite opened a file it may not write for reading only.
        readOnly_ = true;
        readOnlyReason_ = WhyNotWritable(path_, "the file cannot be written");
        Log::Error(
            fmt::format("PreferenceStore: {} cannot be written ({}); opened read-only, progress is not saved",
                        path_, readOnlyReason_));
        return true;
    }
    if (outcome != OpenOutcome::Ok) {
        Log::Error(fmt::format("PreferenceStore: cannot open {}: {}", path_, error));
        Close();
        values_.clear();
        return false;
    }
    return true;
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
        rc = Exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value)", error);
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
        Value value;
        switch (sqlite3_column_type(select, 1)) {
            case SQLITE_INTEGER:
                value = static_cast<int64_t>(sqlite3_column_int64(select, 1));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(select, 1);
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
                break;
            }
            default:
                break;
        }
        values_.insert_or_assign(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail(rc);
    }
    if (readOnly) return OpenOutcome::Ok;

    const char* upsertSql =
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    rc = sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &erase_, nullptr);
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

    auto bindValue = [&](const Value& value) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            return sqlite3_bind_text(upsert_, 2, text->data(), static_cast<int>(text->size()),
                                     SQLITE_TRANSIENT);
        }
        if (const auto* integer = std::get_if<int64_t>(&value))
            return sqlite3_bind_int64(upsert_, 2, *integer);
        if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(upsert_, 2, *real);
        return sqlite3_bind_null(upsert_, 2);
    };
    auto run = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    auto upsert = [&](const std::string& key, const Value& value) {
        int rc = sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = bindValue(value);
        return rc == SQLITE_OK ? run(upsert_) : rc;
    };

    int rc = SQLITE_OK;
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
    if (!HasUnsavedChanges()) return true;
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
