// Two installations of the real game that share a cloud folder, each with a data folder of its own:
// a snapshot saved by one is loaded by the other, a mirrored value written by one process reaches
// the other while it runs, and a damaged snapshot or a read-only cloud folder end with a clear line
// and nothing lost.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <thread>

#include <nlohmann/json.hpp>

#include "ReadOnlyFolder.h"
#include "kestrel/desktop/CloudSyncClient.h"
#include "kestrel/desktop/Files.h"
#include "kestrel/desktop/ServiceRecords.h"
#include "support/RunGame.h"

namespace {

using nlohmann::json;

class TwoInstallationsTest : public ::testing::Test {
  protected:
    std::string Data(const std::string& which) const { return dir.File(which); }
    std::string Cloud() const { return dir.File("cloud"); }

    // Plays `lines` in the data folder `which` ("@name" is a file in it), sharing the cloud folder.
    e2e::RunResult Play(const std::string& which, std::initializer_list<std::string> lines,
                        bool fixedStep = true) const {
        std::filesystem::create_directories(Data(which));
        std::string script;
        for (std::string line : lines) {
            if (const size_t at = line.find('@'); at != std::string::npos)
                line = line.substr(0, at) + Data(which) + "/" + line.substr(at + 1);
            script += line + "\n";
        }
        const std::string file = Data(which) + "/script.txt";
        e2e::WriteFile(file, script);
        std::vector<std::string> args = {"--headless",  "--seed", "7",        "--data-dir", Data(which),
                                         "--cloud-dir", Cloud(),  "--script", file};
        if (fixedStep) args.insert(args.end(), {"--fixed-dt", "0.016666"});
        return e2e::RunGame(args);
    }
    json Dump(const std::string& which, const std::string& name) const {
        return json::parse(e2e::ReadFile(Data(which) + "/" + name), nullptr, false);
    }
    static void ExpectSameProgress(const json& a, const json& b) {
        for (const char* key : {"gold", "tutorial", "gameCount", "scoreHigh", "scoreHighEasy",
                                "scoreHighNormal", "scoreHighHard"})
            EXPECT_EQ(a[key], b[key]) << key;
    }

    e2e::TempDir dir;
};

TEST_F(TwoInstallationsTest, ASnapshotSavedByOneDataFolderIsLoadedByAnother) {
    // A: through the tutorial, one Easy game in which the rings overflow, back to the menu, save.
    const e2e::RunResult a =
        Play("A", {"wait 0.5", "call Tutorial.OnBackButtonClick", "wait 1",
                   "call MainMenuCanvas.OnEasyButtonClick", "wait 0.5",
                   "call ShopItemGroup.OnReadyButtonClick", "call MainMenuCanvas.OnReadyButtonClick",
                   "wait 240", "call GameStageManager.OnMainMenuButtonClick", "wait 2",
                   "call SdkDashboard.OnCloudSaveButtonClick", "wait 1", "dump @a.json", "quit"});
    ASSERT_EQ(a.exitCode, 0) << a.output;
    const json saved = Dump("A", "a.json");
    ASSERT_EQ(saved["gameCount"], 1) << a.output;
    ASSERT_GT(saved["scoreHighEasy"].get<int>(), 0);
    EXPECT_NE(a.output.find("GameCenter: saved the snapshot saveddata"), std::string::npos) << a.output;
    // The game's score reached the desktop leaderboard in A's own store, which outlives the run.
    const auto easy = Quillon::Kestrel::Desktop::ServiceRecords(Data("A") + "/prefs.sqlite3")
                          .TopScores("leaderboard_torello_easy", 10);
    ASSERT_EQ(easy.size(), 1u);
    EXPECT_EQ(easy[0].score, saved["scoreHighEasy"].get<int64_t>());

    // B: a new player on another data folder loads it from the shared folder. (Without A's mirrored
    // values, which a new installation would take at its first start.)
    std::filesystem::remove(Cloud() + "/" + Quillon::Kestrel::Desktop::CloudSyncClient::kFileName);
    const e2e::RunResult b =
        Play("B", {"wait 0.5", "call Tutorial.OnBackButtonClick", "wait 1", "dump @before.json",
                   "call SdkDashboard.OnCloudLoadButtonClick", "wait 2", "dump @b.json", "quit"});
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_EQ(Dump("B", "before.json")["gameCount"], 0);
    const json loaded = Dump("B", "b.json");
    EXPECT_EQ(loaded["scene"], "MainMenu");
    ExpectSameProgress(saved, loaded);
    // ...and keeps it: the next start of B shows the same progress from its own store.
    const e2e::RunResult again = Play("B", {"wait 1", "dump @c.json", "quit"});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    ExpectSameProgress(saved, Dump("B", "c.json"));
}

// A second installation (a new computer, or a store set aside) on the shared folder starts with
// the progress the mirror holds, instead of pushing its start values over it.
TEST_F(TwoInstallationsTest, ANewInstallationTakesTheMirrorsProgressAtItsFirstStart) {
    const e2e::RunResult a = Play(
        "A",
        {"wait 0.5", "call Tutorial.OnBackButtonClick", "wait 1", "call MainMenuCanvas.OnEasyButtonClick",
         "wait 0.5", "call ShopItemGroup.OnReadyButtonClick", "call MainMenuCanvas.OnReadyButtonClick",
         "wait 240", "call GameStageManager.OnMainMenuButtonClick", "wait 2", "dump @a.json", "quit"});
    ASSERT_EQ(a.exitCode, 0) << a.output;
    const json played = Dump("A", "a.json");
    ASSERT_EQ(played["gameCount"], 1) << a.output;
    ASSERT_GT(played["scoreHighEasy"].get<int>(), 0);

    // B has never run: it opens at the menu (the tutorial was done), with A's gold and counters.
    const e2e::RunResult b = Play("B", {"wait 1", "dump @b.json", "quit"});
    ASSERT_EQ(b.exitCode, 0) << b.output;
    const json started = Dump("B", "b.json");
    EXPECT_EQ(started["scene"], "MainMenu") << b.output;
    ExpectSameProgress(played, started);
    EXPECT_NE(b.output.find("a first start took the progress the cloud mirror holds"), std::string::npos)
        << b.output;
    // B stored it, and the mirror still holds A's progress.
    const std::optional<std::string> questBase = e2e::ReadPref(Data("B") + "/prefs.sqlite3", "questbase");
    ASSERT_TRUE(questBase);
    EXPECT_EQ(json::parse(*questBase)["gamecount"], 1);
    const json mirror = json::parse(e2e::ReadFile(Cloud() + "/cloudsync.json"));
    EXPECT_EQ(mirror["player.gold"], played["gold"]);
    EXPECT_EQ(mirror["quest.gamecount"], 1);
    EXPECT_EQ(mirror["quest.scorehigheasy"], played["scoreHighEasy"]);

    // A's store set aside: A starts fresh and takes the mirror back, counters and gold alike.
    std::filesystem::rename(Data("A") + "/prefs.sqlite3", Data("A") + "/prefs.sqlite3.aside");
    const e2e::RunResult again = Play("A", {"wait 1", "dump @again.json", "quit"});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    ExpectSameProgress(played, Dump("A", "again.json"));
}

TEST_F(TwoInstallationsTest, AMirroredValueWrittenByOneProcessReachesTheOtherWhileItRuns) {
    // B is set up first (tutorial done, art cached); then it runs on the real clock, so that it is
    // still running when the value changes.
    const e2e::RunResult setup = Play("B", {"wait 0.5", "call Tutorial.OnBackButtonClick", "wait 1", "quit"});
    ASSERT_EQ(setup.exitCode, 0) << setup.output;
    e2e::RunResult game;
    std::atomic<bool> done{false};
    std::thread run([&] {
        game = Play("B", {"wait 2", "dump @ready.json", "wait 8", "dump @after.json", "quit"}, false);
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && !std::filesystem::exists(Data("B") + "/ready.json") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool ready = std::filesystem::exists(Data("B") + "/ready.json");
    if (ready) {
        // This test process is the other installation: it writes through its own client.
        Quillon::Kestrel::Desktop::CloudSyncClient other(Cloud());
        ASSERT_TRUE(other.Initialize());
        other.SetLong("player.gold", 4321);
    }
    run.join();
    ASSERT_TRUE(ready) << game.output;
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(Dump("B", "ready.json")["scene"], "MainMenu");
    EXPECT_EQ(Dump("B", "ready.json")["gold"], 300);
    EXPECT_EQ(Dump("B", "after.json")["gold"], 4321) << game.output;
    // The change reached B's own store too.
    const std::optional<std::string> player = e2e::ReadPref(Data("B") + "/prefs.sqlite3", "player");
    ASSERT_TRUE(player);
    EXPECT_EQ(json::parse(*player)["gold"], 4321);
}

// Values of another kind in the mirror, written while the game runs (by hand, or by another
// version), are refused with a line: gold and the best score keep their values, in memory and in
// the store, and the next value the game mirrors mends the file.
TEST_F(TwoInstallationsTest, ValuesOfAnotherKindWrittenWhileTheGameRunsAreRefusedNotReadAsZero) {
    const e2e::RunResult setup = Play(
        "B",
        {"wait 0.5", "call Tutorial.OnBackButtonClick", "wait 1", "call MainMenuCanvas.OnEasyButtonClick",
         "wait 0.5", "call ShopItemGroup.OnReadyButtonClick", "call MainMenuCanvas.OnReadyButtonClick",
         "wait 240", "call GameStageManager.OnMainMenuButtonClick", "wait 2", "dump @setup.json", "quit"});
    ASSERT_EQ(setup.exitCode, 0) << setup.output;
    const json before = Dump("B", "setup.json");
    ASSERT_GT(before["scoreHigh"].get<int>(), 0);
    e2e::RunResult game;
    std::atomic<bool> done{false};
    std::thread run([&] {
        game = Play("B", {"wait 2", "dump @ready.json", "wait 6", "dump @after.json", "quit"}, false);
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && !std::filesystem::exists(Data("B") + "/ready.json") &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool ready = std::filesystem::exists(Data("B") + "/ready.json");
    if (ready) {
        json file = json::parse(e2e::ReadFile(Cloud() + "/cloudsync.json"));
        file["player.gold"] = "600";
        file["quest.scorehigh"] = "9999";
        file["quest.gamecount"] = 600.0;
        file.erase(Quillon::Kestrel::Desktop::CloudSyncClient::kStampsKey);
        std::string error;
        ASSERT_TRUE(
            Quillon::Kestrel::Desktop::WriteFileAtomically(Cloud() + "/cloudsync.json", file.dump(), error));
    }
    run.join();
    ASSERT_TRUE(ready) << game.output;
    ASSERT_EQ(game.exitCode, 0) << game.output;
    ExpectSameProgress(before, Dump("B", "after.json"));
    EXPECT_NE(game.output.find("holds \"600\" for player.gold, a value of another kind or out of range"),
              std::string::npos)
        << game.output;
    EXPECT_NE(game.output.find("holds \"9999\" for quest.scorehigh"), std::string::npos) << game.output;
    const std::optional<std::string> player = e2e::ReadPref(Data("B") + "/prefs.sqlite3", "player");
    ASSERT_TRUE(player);
    EXPECT_EQ(json::parse(*player)["gold"], before["gold"]);
}

TEST_F(TwoInstallationsTest, ADamagedSnapshotIsRefusedAndTheDashboardGoesOn) {
    std::filesystem::create_directories(Cloud());
    const std::string snapshot = Cloud() + "/saveddata.snapshot.json";
    e2e::WriteFile(snapshot,
                   R"({"format":"torello-snapshot","version":1,"filename":"saveddata","data":"{\"pla)");
    const e2e::RunResult b =
        Play("B", {"wait 0.5", "call Tutorial.OnBackButtonClick", "wait 1", "dump @before.json",
                   "call SdkDashboard.OnCloudLoadButtonClick", "wait 2", "dump @after.json",
                   "call SdkDashboard.OnCloudSaveButtonClick", "wait 1", "quit"});
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_NE(b.output.find("cannot load the snapshot saveddata from " + snapshot +
                            ": the snapshot is damaged; nothing was changed"),
              std::string::npos)
        << b.output;
    const json after = Dump("B", "after.json");
    EXPECT_EQ(after["scene"], "MainMenu");
    ExpectSameProgress(Dump("B", "before.json"), after);
    // The dashboard still works: the save that followed replaced the damaged file with a good one.
    const json file = json::parse(e2e::ReadFile(snapshot), nullptr, false);
    ASSERT_TRUE(file.is_object()) << b.output;
    EXPECT_EQ(file["format"], "torello-snapshot");
    EXPECT_EQ(json::parse(file["data"].get<std::string>())["player"].is_string(), true);
}

TEST_F(TwoInstallationsTest, AReadOnlyCloudFolderEndsEachRequestWithAClearLineAndLosesNothing) {
    ReadOnlyFolder ro(Cloud(), [] {});
    if (!ro.Ok()) GTEST_SKIP() << ro.Reason();
    const e2e::RunResult b =
        Play("B", {"wait 0.5", "call Tutorial.OnBackButtonClick", "wait 1",
                   "call SdkDashboard.OnCloudSaveButtonClick", "wait 1",
                   "call SdkDashboard.OnCloudSaveButtonClick", "wait 1",
                   "call SdkDashboard.OnCloudLoadButtonClick", "wait 2", "dump @after.json", "quit"});
    ASSERT_EQ(b.exitCode, 0) << b.output;
    // Both saves were answered (the second was not refused as still waiting), and the load too.
    size_t saves = 0;
    for (size_t at = b.output.find("cannot save the snapshot saveddata"); at != std::string::npos;
         at = b.output.find("cannot save the snapshot saveddata", at + 1))
        ++saves;
    EXPECT_EQ(saves, 2u) << b.output;
    EXPECT_NE(b.output.find("the cloud folder cannot be written (Read-only file system)"), std::string::npos)
        << b.output;
    EXPECT_NE(b.output.find("cannot load the snapshot saveddata"), std::string::npos) << b.output;
    EXPECT_NE(b.output.find("CloudSync: cannot mirror player.gold"), std::string::npos) << b.output;
    const json after = Dump("B", "after.json");
    EXPECT_EQ(after["scene"], "MainMenu");
    EXPECT_EQ(after["gold"], 300);
    const std::optional<std::string> player = e2e::ReadPref(Data("B") + "/prefs.sqlite3", "player");
    ASSERT_TRUE(player);
    EXPECT_EQ(json::parse(*player)["gold"], 300);
}

}  // namespace
