// The real executable on a disk that is full or read-only: a script's files that cannot be written
// end the run with code 1 and leave no empty file; a data folder that cannot be written still shows
// the player's progress, says why it is not saved, and never changes the store.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"
#include "support/ScratchMount.h"

namespace {

namespace fs = std::filesystem;

e2e::RunResult Play(const std::string& dataDir, const std::string& scriptFile, const std::string& script) {
    e2e::WriteFile(scriptFile, script);
    return e2e::RunGame({"--headless", "--fixed-dt", "0.016666", "--seed", "7", "--data-dir", dataDir,
                         "--script", scriptFile});
}

TEST(HostileRun, ScriptFilesOnAFullDiskEndTheRunWithCodeOneAndLeaveNoEmptyFile) {
    testsupport::ScratchMount disk(64 * 1024);
    if (!disk.Ready()) GTEST_SKIP() << disk.Why();
    disk.Fill();
    e2e::TempDir data;
    for (const std::string verb : {"screenshot", "dump"}) {
        SCOPED_TRACE(verb);
        const std::string target = disk / (verb + ".out");
        const e2e::RunResult r = Play(data.Path(), data.File("script.txt"),
                                      "wait 0.5\n" + verb + " " + target + "\nwait 5\nquit\n");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find("script line 2: could not write " + target), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(target)) << "no empty or cut-off file is left";
        for (const auto& e : fs::directory_iterator(disk.Path()))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

TEST(HostileRun, AReadOnlyDataFolderKeepsTheProgressOnScreenAndTheStoreUnchanged) {
    // Room for the art cache (8 MB and growing) besides the store: this is a read-only disk, not a
    // full one.
    testsupport::ScratchMount disk(32 * 1024 * 1024);
    if (!disk.Ready()) GTEST_SKIP() << disk.Why();
    e2e::TempDir scratch;
    // A player who finished the tutorial and has gold: the first run, then gold set in the store.
    const e2e::RunResult first = Play(disk.Path(), scratch.File("first.txt"),
                                      "wait 1\ncall Tutorial.OnBackButtonClick\nwait 1\nquit\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string store = disk / "prefs.sqlite3";
    ASSERT_TRUE(e2e::ReadPref(store, "saveddate"));
    const std::string before = e2e::ReadFile(store);
    if (!disk.MakeReadOnly()) GTEST_SKIP() << disk.Why();

    const e2e::RunResult r = Play(disk.Path(), scratch.File("second.txt"),
                                  "wait 1\ndump " + scratch.File("state.json") + "\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("opened read-only, progress is not saved"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the folder is on a read-only disk"), std::string::npos) << r.output;
    const nlohmann::json state =
        nlohmann::json::parse(e2e::ReadFile(scratch.File("state.json")), nullptr, false);
    ASSERT_TRUE(state.is_object()) << r.output;
    EXPECT_EQ(state["tutorial"], true) << "the tutorial is not shown again";
    EXPECT_EQ(state["gold"], 300);
    EXPECT_EQ(state["scene"], "MainMenu");
    EXPECT_EQ(e2e::ReadFile(store), before);
}

}  // namespace
