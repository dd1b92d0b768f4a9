// The whole game on a data folder whose files were damaged or replaced by odd ones: a changed digit
// in the stored player record comes back with a notice, and a store, a remote configuration or a
// cloud mirror that is a pipe, a link loop or a link to /dev/zero never hangs or aborts the start.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;

e2e::RunResult Play(const std::string& dataDir, const std::string& scriptFile, const std::string& script) {
    e2e::WriteFile(scriptFile, script);
    return e2e::RunGame({"--headless", "--fixed-dt", "0.016666", "--seed", "7", "--data-dir", dataDir,
                         "--script", scriptFile},
                        60);
}

nlohmann::json State(const std::string& path) {
    return nlohmann::json::parse(e2e::ReadFile(path), nullptr, false);
}

bool Shows(const nlohmann::json& state, const std::string& window) {
    if (!state.contains("windows")) return false;
    for (const auto& w : state["windows"])
        if (w == window) return true;
    return false;
}

// A player who finished the tutorial (300 gold) in `data`.
void FirstRun(const e2e::TempDir& data, const e2e::TempDir& scratch) {
    const e2e::RunResult first = Play(data.Path(), scratch.File("first.txt"),
                                      "wait 1\ncall Tutorial.OnBackButtonClick\nwait 1\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
}

TEST(DamagedProgress, AChangedDigitInThePlayerRecordComesBackAndThePlayerIsTold) {
    e2e::TempDir data, scratch;
    FirstRun(data, scratch);
    const std::string store = data.File("prefs.sqlite3");
    std::string bytes = e2e::ReadFile(store);
    const size_t at = bytes.find("\"gold\": 300");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 8] = '9';  // 300 -> 900 in the stored value
    e2e::WriteFile(store, bytes);

    const e2e::RunResult r = Play(data.Path(), scratch.File("second.txt"),
                                  "wait 1\ndump " + scratch.File("before.json") +
                                      "\ncall ProgressNoticeWindow.OnOkButtonClick\nwait 0.5\ndump " +
                                      scratch.File("after.json") + "\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("taken back from its last good copy"), std::string::npos) << r.output;
    const nlohmann::json before = State(scratch.File("before.json"));
    EXPECT_EQ(before["gold"], 300);
    EXPECT_EQ(before["tutorial"], true);
    EXPECT_EQ(before["scene"], "MainMenu");
    EXPECT_TRUE(Shows(before, "ProgressNoticeWindow")) << before.dump();
    EXPECT_FALSE(Shows(State(scratch.File("after.json")), "ProgressNoticeWindow"));
    // The damaged bytes are kept in the store, never thrown away.
    EXPECT_NE(e2e::ReadFile(store).find("\"gold\": 900"), std::string::npos);
}

// Each odd file in place of one the game reads at start: the run starts, plays and quits in time,
// with a line for the refused file, and an unusable store is told on screen.
TEST(DamagedProgress, OddFilesInTheDataFolderNeverHangOrAbortTheStart) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const std::string&)> make;
        bool storeNotice;
    };
    auto pipe = [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); };
    auto loop = [](const std::string& p) { fs::create_symlink(p, p); };
    auto zero = [](const std::string& p) { fs::create_symlink("/dev/zero", p); };
    const Case cases[] = {
        {"the store is a pipe", "prefs.sqlite3", pipe, true},
        {"the store is a link loop", "prefs.sqlite3", loop, true},
        {"the store is a link to /dev/zero", "prefs.sqlite3", zero, true},
        {"the remote configuration is a pipe", "remote-config.json", pipe, false},
        {"the remote configuration is a link to /dev/zero", "remote-config.json", zero, false},
        {"the cloud mirror is a pipe", "cloud/cloudsync.json", pipe, false},
        {"the cloud mirror is a link to /dev/zero", "cloud/cloudsync.json", zero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::TempDir data, scratch;
        fs::create_directories(data.File("cloud"));
        c.make(data.File(c.file));
        const e2e::RunResult r = Play(data.Path(), scratch.File("s.txt"),
                                      "wait 1\ndump " + scratch.File("state.json") + "\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json state = State(scratch.File("state.json"));
        ASSERT_TRUE(state.is_object()) << r.output;
        EXPECT_NE(r.output.find(c.file), std::string::npos) << "no line names the refused file\n" << r.output;
        EXPECT_EQ(Shows(state, "ProgressNoticeWindow"), c.storeNotice) << state.dump();
    }
}

}  // namespace
