#pragma once
// The preference store: the small key-value store on the device in which the game keeps its progress
// and settings, a SQLite file (prefs.sqlite3 in the data folder, table prefs(key TEXT PRIMARY KEY,
// value); texts as TEXT, integers as INTEGER, floats as REAL). Reads are served from memory; changes
// reach the file only when Save() writes them, all in one transaction, so a crash leaves either the
// old or the new set of values. A file that is not a readable store is moved aside
// (prefs.sqlite3.corrupt-<time>) with an error line and a fresh store starts, into which every value
// that can still be read from the moved file (and checks out against its last good copy) is taken;
// nothing here throws.
//
// Each value keeps its last good copy: a second table (prefs_good) holds the same value with a
// checksum, written in the same transaction. A value that no longer matches its checksum (a changed
// byte, a row that no longer reads) is taken back from that copy; the damaged bytes are kept aside in
// a third table (prefs_damaged, never emptied by the game) and the open reports it (Troubles()), so
// the player is told. Rows written by anything else (an older version of the game, a hand edit)
// drop their copy through triggers in the file, so they are read as they are; so is a store from
// before the copies, which gets them with its next save.
// A store that exists but cannot be written (a read-only folder, a full disk) is opened read-only:
// every value is there, Save() refuses with the reason, and nothing in the file is ever changed.
//
// Like the platform's store, a getter returns its default for a missing key and for a value of
// another type (GetInt of a text gives the default). Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
  public:
    static constexpr std::string_view kFileName = "prefs.sqlite3";

    PreferenceStore() = default;
    // Closes the file; changes not saved are dropped.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (or creates) the store file and reads every value. Changes pending from before are dropped.
    // False when no file could be used; the store then still works in memory but cannot Save.
    // True and IsReadOnly() when the file could only be read.
    [[nodiscard]] bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    // The file was opened for reading only; ReadOnlyReason() says why it could not be written.
    bool IsReadOnly() const { return readOnly_; }
    const std::string& ReadOnlyReason() const { return readOnlyReason_; }
    const std::string& Path() const { return path_; }

    // What the last Open found wrong with the stored progress, for the notice the player gets.
    struct Troubles {
        // Keys whose value was damaged and has been taken back from its last good copy.
        std::vector<std::string> recovered;
        // Keys whose value could not be read and had no good copy; their bytes are kept aside.
        std::vector<std::string> lost;
        // The unreadable store file was moved here (empty when it was not), and how many values
        // could still be read from it into the fresh store.
        std::string setAside;
        size_t salvaged = 0;
        // The store file was there but empty: whatever it held before is gone.
        bool emptyFile = false;
        // No file could be used at all: progress lasts for this run only (openError says why).
        bool openFailed = false;
        std::string openError;
        // A file beside the store (its write-ahead log or index) could not be written and was
        // mended (its mode given back, or a stale index removed); the store stays writable.
        std::string mended;
        bool Any() const {
            return !recovered.empty() || !lost.empty() || !setAside.empty() || emptyFile || openFailed;
        }
    };
    const Troubles& OpenTroubles() const { return troubles_; }
    // A record that the caller could not use (its text is not what it should be): its stored bytes
    // are copied aside with the next save, before anything replaces them, and it counts as lost.
    void KeepDamaged(std::string_view key);

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int64_t GetInt(std::string_view key, int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int64_t value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last save in one transaction. True when the file holds them (or
    // nothing was pending); false with an error line otherwise, and the changes stay pending.
    [[nodiscard]] bool Save();
    bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }

    // The process-wide store the game uses; the application opens it on DefaultPath() at start.
    static PreferenceStore& Current();
    // prefs.sqlite3 in the persistent data folder.
    static std::string DefaultPath();

  private:
    // A value as read from the file; std::monostate stands for a kind the game never writes (a blob).
    using Value = std::variant<std::monostate, std::string, int64_t, double>;

    enum class OpenOutcome { Ok, Unreadable, Failed };
    enum class OpenMode { ReadWrite, ReadOnly, Immutable };
    [[nodiscard]] OpenOutcome OpenFile(std::string& error, OpenMode mode = OpenMode::ReadWrite);
    // Gives write access back to a -wal or -shm file beside the store that lost it; false with the
    // reason when one stays unwritable.
    [[nodiscard]] bool MendSideFiles(std::string& why);
    // Checks every value read against the good copies read (see the top of this file).
    void CheckAgainstGoodCopies();
    // Takes what can still be read from a store file that was moved aside.
    void Salvage(const std::string& aside);
    [[nodiscard]] bool WriteChanges(bool everything, std::string& error, int& code);
    void FinalizeStatements();
    std::string SetAside(const std::string& reason);
    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* upsertGood_ = nullptr;
    sqlite3_stmt* keepAside_ = nullptr;
    // A value and the checksum its good copy was stored with.
    struct GoodCopy {
        Value value;
        int64_t sum = 0;
    };
    static Value ColumnValue(sqlite3_stmt* row, int column);
    // The checksum a value's good copy is stored with.
    static int64_t Checksum(const Value& value);
    std::map<std::string, GoodCopy, std::less<>> good_;
    // Keys whose good copy is missing or stale: written with the next save.
    std::map<std::string, bool, std::less<>> uncopied_;
    // Rows whose bytes are copied to prefs_damaged with the next save: (table, key).
    std::vector<std::pair<std::string, std::string>> damaged_;
    Troubles troubles_;
    std::map<std::string, Value, std::less<>> values_;
    // Changes since the last save: a value to write, or nullopt for a removed key.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;
    bool readOnly_ = false;
    std::string readOnlyReason_;
};

// The process-wide preference store (PreferenceStore::Current()).
PreferenceStore& Prefs();

}  // namespace engine
