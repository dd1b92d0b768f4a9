/*
 * Runs PreferenceStore against real SQLite files in a scratch folder: one store writes, then a
 * second store on the same path, or ReadStored, which asks SQLite directly, tells what arrived.
 * Setters and deletions change memory at once and Save carries them to the file, so many tests
 * close or reopen a store to tell the two apart. Others damage the file, kill the process that
 * wrote it or make its disk unwritable, then check what Open still gives back, what it logs and
 * whether the old file was set aside. LogCapture is created ahead of the call whose lines are
 * checked.
 */
#include "engine/io/PreferenceStore.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/Log.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"

using engine::PreferenceStore;

namespace {

// Reads one stored value straight from the file: its SQLite type and its text.
struct StoredValue {
    // The name SQLite's typeof() gives: "text", "integer", "real", "blob" or "null".
    std::string type;
    // The value as SQLite converts it to text, so the integer 100 reads "100"; a NULL and an empty
    // string both read as empty.
    std::string text;
};

// Gives nullopt when the key has no row, but also when the file cannot be opened or queried, so an
// expected nullopt proves something only if the file is known to be readable. Opening read-only
// keeps the look from creating or changing the file.
std::optional<StoredValue> ReadStored(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<StoredValue> result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM prefs WHERE key = ?1", -1, &st,
                               nullptr) == SQLITE_OK) {
            // Parameters count from 1, while the columns read below count from 0.
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) {
                // Null for a stored NULL, from which a std::string must not be built; hence the
                // fallback to "" below.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                result =
                    StoredValue{reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), text ? text : ""};
            }
        }
        // Frees the column texts, which result has copied by now. If the prepare failed, st is
        // still null and this does nothing.
        sqlite3_finalize(st);
    }
    // Outside the if because a failed open usually leaves a handle that needs closing too. The
    // statement has to be finalized first, or SQLite refuses to close.
    sqlite3_close(db);
    return result;
}

// Looks only at names directly in the folder. The directory gives them in no fixed order, so the
// sort is what lets a caller take the first one as the store file.
std::vector<std::string> SetAsideFilesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (name.rfind("prefs.sqlite3.corrupt-", 0) == 0) found.push_back(name);
    }
    std::sort(found.begin(), found.end());  // the store file before its journal
    return found;
}

std::vector<std::string> SetAsideFiles(const testsupport::TempDir& dir) {
    return SetAsideFilesIn(dir.Path());
}

// GoogleTest builds a new fixture for each test, and with it a new TempDir, so no test sees
// another's file.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir_;
    // Built from dir_, so it has to stay declared after it: members are initialized in the order
    // they are declared.
    std::string path_ = dir_ / "prefs.sqlite3";
};

TEST_F(PreferenceStoreTest, EachTypeRoundTripsThroughTheFile) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        // The quotes and the three-byte UTF-8 character must come back byte for byte.
        store.SetString("settings", "{\"language\":\"Korean\"} \xED\x95\x9C");
        store.SetInt("gold", 1234);
        // Needs a true 64-bit path. Doubles of this size are 1024 apart and this is a multiple of
        // 512 only, so a detour through one would change it.
        store.SetInt("adsregentime", int64_t{-8584606463854775808});
        store.SetFloat("VolumeMusic", -80.0f);
        // 0.1f is not exactly 0.1, but widening a float to SQLite's 8-byte real and narrowing it
        // again gives the same float, so the comparison below can be exact.
        store.SetFloat("ratio", 0.1f);
        ASSERT_TRUE(store.Save());
    }
    // Closed cleanly, everything is in the one file.
    EXPECT_FALSE(std::filesystem::exists(path_ + "-wal"));
    EXPECT_EQ(ReadStored(path_, "settings")->type, "text");
    EXPECT_EQ(ReadStored(path_, "gold")->type, "integer");
    EXPECT_EQ(ReadStored(path_, "VolumeMusic")->type, "real");

    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path_));
    EXPECT_EQ(reopened.GetString("settings"), "{\"language\":\"Korean\"} \xED\x95\x9C");
    EXPECT_EQ(reopened.GetInt("gold"), 1234);
    EXPECT_EQ(reopened.GetInt("adsregentime"), int64_t{-8584606463854775808});
    EXPECT_EQ(reopened.GetFloat("VolumeMusic"), -80.0f);
    EXPECT_EQ(reopened.GetFloat("ratio"), 0.1f);
}

struct MismatchCase {
    // Also the suffix of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* what;
    // Has to store under "k", the key the test reads. A plain function pointer, so the lambdas
    // given for it cannot capture.
    void (*set)(PreferenceStore&);
};

class PreferenceTypeTest : public PreferenceStoreTest, public ::testing::WithParamInterface<MismatchCase> {};

// A value of another type reads as the default, like the platform's store.
TEST_P(PreferenceTypeTest, ValueOfAnotherTypeGivesTheDefault) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    GetParam().set(store);
    EXPECT_TRUE(store.HasKey("k"));
    // Each getter gets a default that no case stores, so any other result means it accepted the
    // value. For SetInt("k", 5) the terms are 0 + 1 + 0: the text getter gives "<def>", the
    // integer getter 5, the float getter -7.5. A getter that converted 5 to 5.0f would make the
    // sum 2.
    const int typesMatching = (store.GetString("k", "<def>") != "<def>") + (store.GetInt("k", -7) != -7) +
                              (store.GetFloat("k", -7.5f) != -7.5f);
    EXPECT_EQ(typesMatching, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PreferenceTypeTest,
    ::testing::Values(MismatchCase{"text", [](PreferenceStore& s) { s.SetString("k", "x"); }},
                      MismatchCase{"integer", [](PreferenceStore& s) { s.SetInt("k", 5); }},
                      MismatchCase{"float", [](PreferenceStore& s) { s.SetFloat("k", 5.0f); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PreferenceStoreTest, MissingKeysGiveTheDefault) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_FALSE(store.HasKey("gold"));
    // The defaults here are neither zero nor empty, so a getter that ignored them would be
    // noticed.
    EXPECT_EQ(store.GetInt("gold", 3), 3);
    EXPECT_EQ(store.GetString("name", "none"), "none");
    EXPECT_EQ(store.GetFloat("volume", 1.0f), 1.0f);
}

TEST_F(PreferenceStoreTest, UnsavedChangesDoNotReachTheFile) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetInt("gold", 100);
        ASSERT_TRUE(store.Save());
        store.SetInt("gold", 999);
        store.SetString("player", "{}");
        EXPECT_TRUE(store.HasUnsavedChanges());
        // Reads come from memory at once.
        EXPECT_EQ(store.GetInt("gold"), 999);
        // Read over a second connection while the store is still open: the file holds what the
        // last Save wrote, not the 999 in memory.
        EXPECT_EQ(ReadStored(path_, "gold")->text, "100");
        // The line above has shown that the file can be read, so nullopt here means there is no
        // such row.
        EXPECT_FALSE(ReadStored(path_, "player"));
    }
    // The first store went out of scope with changes pending, so this also shows that destroying a
    // store does not save them.
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path_));
    EXPECT_EQ(reopened.GetInt("gold"), 100);
    EXPECT_FALSE(reopened.HasKey("player"));
}

TEST_F(PreferenceStoreTest, DeletionsAreSavedToo) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        ASSERT_TRUE(store.Save());
        // The row is already in the file, so the next Save has to remove it there; forgetting it
        // in memory alone would bring it back on reopening.
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Save());
    }
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        // The wipe and the new value go out in one Save, which has to keep their order: applied
        // last, the wipe would take "c" with it.
        store.DeleteAll();
        store.SetInt("c", 3);  // set after the wipe: survives it
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(PreferenceStoreTest, SavedValuesSurviveAKillRightAfterTheSave) {
    // Carries one byte from child to parent, sent once the child's Save has returned.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves only by _exit or by the kill. Returning from here would carry on with the
    // parent's test run in a second process. The codes 2 to 4 tell which step failed.
    if (child == 0) {
        close(ready[0]);
        PreferenceStore store;
        if (!store.Open(path_)) _exit(2);
        store.SetInt("gold", 777);
        store.SetString("player", "{\"tutorial\":true}");
        store.SetFloat("VolumeSound", -80.0f);
        if (!store.Save()) _exit(3);
        store.SetInt("gold", 1);  // never saved
        const char byte = 'k';
        // A kill sent before this point could land in the middle of the save, which is not what is
        // tested.
        if (write(ready[1], &byte, 1) != 1) _exit(4);
        // Keeps the store open until the kill, so no destructor gets to close the file in good
        // order.
        pause();
        _exit(0);
    }
    // With the parent's own copy of the write end still open, a child that exited early would
    // leave the read below waiting forever; closed, the read returns 0 and the test fails.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, and its file locks with it, before the store is opened
    // again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetInt("gold"), 777);
    EXPECT_EQ(store.GetString("player"), "{\"tutorial\":true}");
    EXPECT_EQ(store.GetFloat("VolumeSound"), -80.0f);
    // A killed writer is not a damaged file: the store is recovered in place.
    EXPECT_TRUE(SetAsideFiles(dir_).empty());
}

TEST_F(PreferenceStoreTest, GarbageFileIsSetAsideAndAFreshStoreStarts) {
    const std::string garbage(5000, 'x');
    dir_.Write("prefs.sqlite3", garbage);
    dir_.Write("prefs.sqlite3-journal", "stale journal of the broken file");
    engine::LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_TRUE(log.Contains("moved it to")) << log.Text();

    // The journal may have been set aside as well, so the count is left open and only the first
    // name, which the sort makes the store file, is compared.
    const auto aside = SetAsideFiles(dir_);
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(testsupport::ReadFile(dir_ / aside[0]), garbage);
    // The stale journal must not be replayed into the fresh store.
    EXPECT_FALSE(std::filesystem::exists(path_ + "-journal"));

    store.SetInt("gold", 5);
    ASSERT_TRUE(store.Save());
    // Opened while the first store is still open, so the value comes from what Save wrote, not
    // from a tidy close.
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path_));
    EXPECT_EQ(reopened.GetInt("gold"), 5);
}

TEST_F(PreferenceStoreTest, DamagedDatabaseIsSetAside) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        // The values alone come to 200,000 bytes, so plenty of rows lie beyond the part damaged
        // below.
        for (int i = 0; i < 2000; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(store.Save());
    }
    // Scribble over the pages after the header, as a torn write or a bad copy would.
    std::string bytes = testsupport::ReadFile(path_);
    ASSERT_GT(bytes.size(), 20000u);
    // Bytes 0 to 4095 stay whole, so the file still has a valid SQLite header and the damage shows
    // only when the content is read. The low byte of i * 37 runs 0, 37, 74 and so on.
    for (size_t i = 4096; i < 12288; ++i) bytes[i] = static_cast<char>(i * 37);
    dir_.Write("prefs.sqlite3", bytes);

    engine::LogCapture log;
    PreferenceStore store;
    EXPECT_TRUE(store.Open(path_));
    EXPECT_EQ(SetAsideFiles(dir_).size(), 1u);
    EXPECT_TRUE(log.Contains("cannot be read")) << log.Text();
    // What still reads in the moved file (and checks out against its copy) is in the fresh store.
    EXPECT_EQ(store.OpenTroubles().setAside, dir_ / SetAsideFiles(dir_)[0]);
    EXPECT_GT(store.OpenTroubles().salvaged, 0u);
    // Which rows survive is not fixed, so a missing key passes; a key that is there must have its
    // exact value.
    for (int i = 0; i < 2000; ++i) {
        if (store.HasKey("key" + std::to_string(i))) {
            ASSERT_EQ(store.GetString("key" + std::to_string(i)), std::string(100, 'v'));
        }
    }
    store.SetInt("gold", 1);
    EXPECT_TRUE(store.Save());
}

TEST_F(PreferenceStoreTest, FileBrokenWhileOpenIsRewrittenWholeOnSave) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("gold", 10);
    store.SetString("player", "{}");
    ASSERT_TRUE(store.Save());
    dir_.Write("prefs.sqlite3", std::string(4096, 'z'));
    // Only gold is pending, but the player row was lost with the old content. Save has to write
    // everything held in memory, or the reopened store would miss player.
    store.SetInt("gold", 20);
    engine::LogCapture log;
    EXPECT_TRUE(store.Save());

    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path_));
    EXPECT_EQ(reopened.GetInt("gold"), 20);
    EXPECT_EQ(reopened.GetString("player"), "{}");
}

TEST_F(PreferenceStoreTest, UnusableFolderFailsWithoutCrashing) {
    engine::LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(dir_ / "missing/folder/prefs.sqlite3"));
    EXPECT_FALSE(store.IsOpen());
    // Without a file the store still works in memory; only Save fails.
    store.SetInt("gold", 1);
    EXPECT_EQ(store.GetInt("gold"), 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("PreferenceStore"));
    EXPECT_TRUE(SetAsideFiles(dir_).empty());
}

// A store that exists on a folder that cannot be written (remounted read-only, or a disk filled to
// the last byte): opened read-only with every value, Save refuses with the reason, and the file
// stays byte for byte as it was.
TEST(PreferenceStoreUnwritable, AStoreThatCannotBeWrittenIsReadAndNeverChanged) {
    for (const bool readOnlyFolder : {true, false}) {
        SCOPED_TRACE(readOnlyFolder ? "read-only folder" : "full disk");
        // A new mount for each round, since the one before was left read-only.
        testsupport::ScratchMount disk(256 * 1024);
        // A skip returns from the whole test, so the second round is not tried either.
        if (!disk.Ready()) GTEST_SKIP() << disk.Why();
        const std::string path = disk / "prefs.sqlite3";
        {
            PreferenceStore store;
            ASSERT_TRUE(store.Open(path));
            store.SetInt("gold", 1234);
            store.SetString("player", "{\"tutorial\":false}");
            ASSERT_TRUE(store.Save());
        }
        // Taken after the writing store has closed, so the file is at rest and can be compared
        // byte for byte.
        const std::string before = testsupport::ReadFile(path);
        if (readOnlyFolder) {
            if (!disk.MakeReadOnly()) GTEST_SKIP() << disk.Why();
        } else {
            disk.Fill();
        }
        // New in each round, so lines logged in the first cannot satisfy the second.
        engine::LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path)) << log.Text();
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_EQ(store.ReadOnlyReason(),
                  readOnlyFolder ? "the folder is on a read-only disk" : "the disk is full");
        EXPECT_TRUE(log.Contains("opened read-only, progress is not saved")) << log.Text();
        EXPECT_EQ(store.GetInt("gold"), 1234);
        EXPECT_EQ(store.GetString("player"), "{\"tutorial\":false}");
        store.SetInt("gold", 0);
        store.DeleteAll();
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains("is read-only")) << log.Text();
        // Closed before the comparison, so anything written on closing would show as well.
        store.Close();
        EXPECT_EQ(testsupport::ReadFile(path), before);
        EXPECT_TRUE(SetAsideFilesIn(disk.Path()).empty());
    }
}

// Save reports whether changes are left unsaved, not whether a file is open: it succeeds until the
// first value is set.
TEST_F(PreferenceStoreTest, NeverOpenedStoreCannotSave) {
    engine::LogCapture log;
    PreferenceStore store;
    EXPECT_TRUE(store.Save());  // nothing pending
    store.SetString("k", "v");
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("cannot save"));
}

TEST_F(PreferenceStoreTest, ForeignValueKindsAreKeptButReadAsDefaults) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // Puts in two kinds that no setter writes. Relies on prefs having exactly the columns key and
    // value, in that order.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES('blob', x'0102'), ('nothing', NULL)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    // The key counts as present although none of the getters takes its value.
    EXPECT_TRUE(store.HasKey("blob"));
    EXPECT_EQ(store.GetString("blob", "d"), "d");
    EXPECT_EQ(store.GetInt("nothing", 4), 4);
    // Saving another key must leave the blob row as it was, neither dropped nor rewritten as
    // another type.
    store.SetInt("gold", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadStored(path_, "blob")->type, "blob");
}

TEST(PreferenceStoreCurrentTest, ProcessStoreIsOneInstance) {
    EXPECT_EQ(&engine::Prefs(), &PreferenceStore::Current());
}

}  // namespace
