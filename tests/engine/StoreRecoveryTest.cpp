// The preference store against damaged and odd files, on real SQLite files: a changed byte in a
// stored record, a store from before the good copies, a row another writer changed, an empty file,
// a store name taken by a pipe, a folder or a link loop, and a write-ahead index that cannot be
// written.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "support/TempDir.h"

using engine::PreferenceStore;

namespace {

const std::string kPlayer = R"({"gold":314,"tutorial":true,"logindays":5})";

std::string ReadAll(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Changes the byte at `offset` into the `occurrence`-th place `needle` stands in the file.
void Damage(const std::string& path, const std::string& needle, int occurrence, size_t offset, char to) {
    std::string bytes = ReadAll(path);
    size_t at = bytes.find(needle);
    for (int i = 0; i < occurrence && at != std::string::npos; ++i) at = bytes.find(needle, at + 1);
    ASSERT_NE(at, std::string::npos) << "occurrence " << occurrence << " of " << needle;
    bytes[at + offset] = to;
    WriteAll(path, bytes);
}

int Count(const std::string& bytes, const std::string& needle) {
    int n = 0;
    for (size_t at = bytes.find(needle); at != std::string::npos; at = bytes.find(needle, at + 1)) ++n;
    return n;
}

// One column of the rows a query gives, read straight from the file.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                rows.emplace_back(text ? text : "<null>");
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

class StoreRecoveryTest : public ::testing::Test {
  protected:
    void SaveRecords() {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetString("player", kPlayer);
        store.SetString("questbase", R"({"gamecount":31,"scorehigh":48000})");
        store.SetInt("gold", 777);
        store.SetFloat("VolumeMusic", -12.5f);
        ASSERT_TRUE(store.Save());
    }
    testsupport::TempDir dir_;
    std::string path_ = dir_ / "prefs.sqlite3";
};

// A changed digit in the stored record (first place: the value; second: its good copy) never
// reaches the reader; a damaged value is taken back from the copy, its bytes kept aside, and the
// open reports it. The file is right again after the next save.
TEST_F(StoreRecoveryTest, AChangedDigitIsTakenBackFromTheLastGoodCopy) {
    for (int occurrence : {0, 1}) {
        SCOPED_TRACE(occurrence == 0 ? "the value" : "its copy");
        std::filesystem::remove(path_);
        SaveRecords();
        ASSERT_EQ(Count(ReadAll(path_), "\"gold\":314"), 2);
        Damage(path_, "\"gold\":314", occurrence, 7, '9');  // 314 -> 914

        engine::LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        EXPECT_EQ(store.GetString("player"), kPlayer);
        EXPECT_EQ(store.GetInt("gold"), 777);
        const auto& troubles = store.OpenTroubles();
        if (occurrence == 0) {
            EXPECT_EQ(troubles.recovered, std::vector<std::string>{"player"});
            EXPECT_TRUE(log.Contains("taken back from its last good copy")) << log.Text();
        } else {
            EXPECT_TRUE(troubles.recovered.empty());
        }
        EXPECT_TRUE(troubles.lost.empty());
        ASSERT_TRUE(store.Save());
        store.Close();

        EXPECT_EQ(Query(path_, "SELECT value FROM prefs WHERE key = 'player'"),
                  std::vector<std::string>{kPlayer});
        EXPECT_EQ(Query(path_, "SELECT value FROM prefs_good WHERE key = 'player'"),
                  std::vector<std::string>{kPlayer});
        const auto kept = Query(path_, "SELECT value FROM prefs_damaged WHERE key = 'player'");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(kept[0].find("\"gold\":914"), std::string::npos) << kept[0];

        PreferenceStore again;
        ASSERT_TRUE(again.Open(path_));
        EXPECT_FALSE(again.OpenTroubles().Any());
    }
}

// Every damaged byte of a record's text is caught, whichever it is.
TEST_F(StoreRecoveryTest, EveryByteOfTheRecordIsCovered) {
    for (size_t offset = 0; offset < kPlayer.size(); ++offset) {
        std::filesystem::remove(path_);
        SaveRecords();
        Damage(path_, kPlayer, 0, offset, kPlayer[offset] == 'x' ? 'y' : 'x');
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        ASSERT_EQ(store.GetString("player"), kPlayer) << "byte " << offset;
        ASSERT_EQ(store.OpenTroubles().recovered.size(), 1u) << "byte " << offset;
    }
}

// A store the game wrote before the copies existed reads as it is, gets its copies with the next
// save, and from then on a damaged value comes back.
TEST_F(StoreRecoveryTest, AStoreFromBeforeTheCopiesReadsAndGetsThem) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    const std::string sql =
        "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, value);"
        "INSERT INTO prefs VALUES('player', '" +
        kPlayer + "'), ('gold', 777)";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        EXPECT_EQ(store.GetString("player"), kPlayer);
        EXPECT_FALSE(store.OpenTroubles().Any());
        EXPECT_FALSE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save());  // nothing the caller changed, but the copies go in
    }
    EXPECT_EQ(Query(path_, "SELECT value FROM prefs_good WHERE key = 'player'"),
              std::vector<std::string>{kPlayer});

    Damage(path_, "\"gold\":314", 0, 7, '9');
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetString("player"), kPlayer);
    EXPECT_EQ(store.OpenTroubles().recovered, std::vector<std::string>{"player"});
}

// A row written by something else (an older version of the game, a hand edit) drops its copy and
// is read as it was written, not "recovered" back.
TEST_F(StoreRecoveryTest, ARowAnotherWriterChangedIsReadAsWritten) {
    SaveRecords();
    Query(path_, "UPDATE prefs SET value = '{\"gold\":5000}' WHERE key = 'player'");
    Query(path_, "INSERT INTO prefs VALUES('gold', 1) ON CONFLICT(key) DO UPDATE SET value = 1");
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetString("player"), "{\"gold\":5000}");
    EXPECT_EQ(store.GetInt("gold"), 1);
    EXPECT_FALSE(store.OpenTroubles().Any());
}

// A removed key stays removed (its copy goes with it), and deleting everything keeps what was put
// aside as damaged.
TEST_F(StoreRecoveryTest, RemovedKeysDoNotComeBackFromTheirCopy) {
    SaveRecords();
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.DeleteKey("player");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_FALSE(store.HasKey("player"));
    EXPECT_FALSE(store.OpenTroubles().Any());
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    store.Close();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path_));
    EXPECT_FALSE(reopened.HasKey("gold"));
    EXPECT_FALSE(reopened.OpenTroubles().Any());
}

// A store file that is there but empty is not a silent fresh start.
TEST_F(StoreRecoveryTest, AnEmptyStoreFileIsReported) {
    WriteAll(path_, "");
    engine::LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_TRUE(store.OpenTroubles().emptyFile);
    EXPECT_TRUE(store.OpenTroubles().Any());
    EXPECT_TRUE(log.Contains("was empty")) << log.Text();

    // A first start (no file at all) is no trouble.
    PreferenceStore fresh;
    ASSERT_TRUE(fresh.Open(dir_ / "new.sqlite3"));
    EXPECT_FALSE(fresh.OpenTroubles().Any());
}

// A damaged store file is moved aside, and what still reads of it comes back into the fresh store.
TEST_F(StoreRecoveryTest, AStoreSetAsideGivesBackWhatStillReads) {
    SaveRecords();
    std::string bytes = ReadAll(path_);
    // The page of the key index: the file no longer passes its check, the rows still read.
    ASSERT_GT(bytes.size(), 3u * 4096);
    for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 31);
    WriteAll(path_, bytes);

    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    const auto& troubles = store.OpenTroubles();
    ASSERT_FALSE(troubles.setAside.empty());
    EXPECT_TRUE(std::filesystem::exists(troubles.setAside));
    EXPECT_EQ(ReadAll(troubles.setAside), bytes);
    EXPECT_EQ(store.GetString("player"), kPlayer);
    EXPECT_EQ(store.GetInt("gold"), 777);
    EXPECT_GE(troubles.salvaged, 2u);
    ASSERT_TRUE(store.Save());
}

// A store file cut short (a copy that stopped, a disk that lost its tail) is moved aside, and the
// rows on the pages that are left come back, each exactly as it was saved.
TEST_F(StoreRecoveryTest, AStoreCutShortGivesBackTheRowsThatAreLeft) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetString("player", kPlayer);
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
        ASSERT_TRUE(store.Save());
    }
    const std::string bytes = ReadAll(path_);
    WriteAll(path_, bytes.substr(0, bytes.size() * 6 / 10 / 4096 * 4096));

    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    ASSERT_FALSE(store.OpenTroubles().setAside.empty());
    EXPECT_GT(store.OpenTroubles().salvaged, 0u);
    size_t back = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string key = "key" + std::to_string(i);
        if (!store.HasKey(key)) continue;
        ++back;
        ASSERT_EQ(store.GetString(key), std::string(300, 'a' + i % 26)) << key;
    }
    EXPECT_GT(back, 0u);
    if (store.HasKey("player")) {
        EXPECT_EQ(store.GetString("player"), kPlayer);
    }
}

// A store name taken by something that is not a file never hangs or aborts the start: the open
// fails with a line and the open reports it.
TEST_F(StoreRecoveryTest, AStoreNameThatIsNoFileFailsAndIsReported) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a link loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); }},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a name too long", [](const std::string&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        std::string path = dir / "prefs.sqlite3";
        if (std::string(c.what) == "a name too long") path = dir / (std::string(300, 'n') + "/prefs.sqlite3");
        c.make(path);
        engine::LogCapture log;
        PreferenceStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_TRUE(store.OpenTroubles().openFailed);
        EXPECT_TRUE(log.Contains("PreferenceStore")) << log.Text();
        store.SetInt("gold", 3);
        EXPECT_EQ(store.GetInt("gold"), 3);  // the run goes on in memory
    }
}

// The write-ahead index (-shm) left read-only while the store itself is writable: bind-mounted
// read-only over itself here, so root cannot write it either and nothing can mend it. The store
// opens read-only with the reason at once, rather than failing every save.
TEST_F(StoreRecoveryTest, AnIndexThatCannotBeWrittenOpensTheStoreReadOnly) {
    SaveRecords();
    // A run that was killed leaves its log and index beside the store.
    const pid_t child = ::fork();
    if (child == 0) {
        PreferenceStore store;
        if (!store.Open(path_)) ::_exit(1);
        store.SetInt("gold", 778);
        if (!store.Save()) ::_exit(2);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string shm = path_ + "-shm";
    ASSERT_TRUE(std::filesystem::exists(shm));
    if (::mount(shm.c_str(), shm.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
    const bool readOnly =
        ::mount(nullptr, shm.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{shm};
    if (!readOnly) GTEST_SKIP() << "cannot remount read-only: " << std::strerror(errno);

    engine::LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_NE(store.ReadOnlyReason().find("prefs.sqlite3-shm beside the store cannot be written"),
              std::string::npos)
        << store.ReadOnlyReason();
    EXPECT_EQ(store.GetString("player"), kPlayer);
    store.SetInt("gold", 9);
    EXPECT_FALSE(store.Save());
}

// The same index left by a run under another user (say, started once with sudo), in a folder the
// player owns: nobody holds it, so it is removed and SQLite builds it again; saves work.
TEST_F(StoreRecoveryTest, AStaleIndexOfAnotherUserIsMended) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play the other user";
    constexpr uid_t kPlayerUser = 65534;  // nobody
    SaveRecords();
    const pid_t writer = ::fork();
    if (writer == 0) {
        PreferenceStore store;
        if (!store.Open(path_)) ::_exit(1);
        store.SetInt("gold", 778);
        if (!store.Save()) ::_exit(2);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(std::filesystem::exists(path_ + "-shm"));
    // The player owns the folder, the store and its log; the index stays root's, 0644.
    for (const std::string& p : {dir_.Path(), path_, path_ + "-wal"})
        ASSERT_EQ(::chown(p.c_str(), kPlayerUser, kPlayerUser), 0);
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);

    const pid_t player = ::fork();
    if (player == 0) {
        if (::setgid(kPlayerUser) != 0 || ::setuid(kPlayerUser) != 0) ::_exit(10);
        PreferenceStore store;
        if (!store.Open(path_)) ::_exit(11);
        if (store.IsReadOnly()) ::_exit(12);
        if (store.GetInt("gold") != 778) ::_exit(13);
        if (store.OpenTroubles().mended.empty()) ::_exit(14);
        store.SetInt("gold", 779);
        if (!store.Save()) ::_exit(15);
        ::_exit(0);
    }
    ::waitpid(player, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user switch, 12 read-only, 13 lost the log, 14 not mended, "
                                         "15 save failed";
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetInt("gold"), 779);
}

}  // namespace
