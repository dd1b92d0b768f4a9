// The desktop family's services on real files in fresh folders: the game service's records in the
// SQLite store, snapshots in the cloud folder, the key-value mirror's file, remote configuration
// and analytics.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "ReadOnlyFolder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "kestrel/api/CloudSync.h"
#include "kestrel/desktop/CloudSyncClient.h"
#include "kestrel/desktop/Files.h"
#include "kestrel/desktop/FirebaseToolBridge.h"
#include "kestrel/desktop/GameCenterClient.h"
#include "kestrel/desktop/PromotionToolBridge.h"
#include "kestrel/desktop/ServiceRecords.h"
#include "kestrel/desktop/Snapshots.h"
#include "support/RunGame.h"
#include "support/TwoProcesses.h"

namespace {

namespace Desktop = Quillon::Kestrel::Desktop;
using nlohmann::json;

// Gives each test a fresh data folder and cloud folder. The paths and the analytics switch are
// shared by the whole process, so a test that leaves them changed would affect the next one.
class DesktopServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Paths::SetDataDir(dir.File("data"));
        Desktop::CloudFolder::Set(dir.File("cloud"));
        Desktop::Analytics::SetEnabled(true);
    }
    // The services are turned away from the folders before dir, a member, is destroyed and takes
    // the files with it.
    void TearDown() override {
        Desktop::CloudFolder::Set({});
        engine::Paths::SetDataDir({});
        // One test switches analytics off; this puts the switch back even when that test fails
        // halfway.
        Desktop::Analytics::SetEnabled(true);
    }
    e2e::TempDir dir;
};

TEST_F(DesktopServicesTest, ScoresAndAchievementsSurviveARestartOfTheService) {
    {
        // The service lives only inside this block, so what is read afterwards must come from the
        // store and not from its memory.
        Desktop::GameCenterClient service;
        service.Initialize(true);
        EXPECT_TRUE(service.IsActive());
        service.SubmitScore("leaderboard_torello_easy", 300);
        service.SubmitScore("leaderboard_torello_easy", 1200);
        service.SubmitScore("leaderboard_torello_hard", 50);
        service.AchievementUnlock("achievement_easy_score_20000");
        service.AchievementIncrement("achievement_total_levels_200", 150, 200);
    }
    // A new service on the same data folder, as after a restart of the game.
    const Desktop::ServiceRecords records;
    const auto easy = records.TopScores("leaderboard_torello_easy", 10);
    ASSERT_EQ(easy.size(), 2u);
    // The best score comes first, although it was submitted last.
    EXPECT_EQ(easy[0].score, 1200);
    EXPECT_EQ(easy[1].score, 300);
    // 1700000000 is a moment in November 2023 in unix seconds, so the service must have stamped
    // the score with the real clock.
    EXPECT_GT(easy[0].submitted_unix, 1700000000);
    EXPECT_EQ(records.Best("leaderboard_torello_hard").score, 50);
    EXPECT_NE(records.Achievement("achievement_easy_score_20000").unlocked_unix, 0);
    const auto levels = records.Achievement("achievement_total_levels_200");
    EXPECT_EQ(levels.steps, 150);
    // 150 of 200 steps are not enough, and 0 is the time of an achievement that is still locked.
    EXPECT_EQ(levels.unlocked_unix, 0);
}

TEST_F(DesktopServicesTest, AchievementStepsClimbToTheirMaximumAndUnlockOnce) {
    Desktop::ServiceRecords records;
    // Increment adds to the steps, while SetSteps below gives the total. The last two numbers are
    // the maximum and the time of the call.
    ASSERT_TRUE(records.Increment("a", 3, 5, 1000));
    ASSERT_TRUE(records.Increment("a", 4, 5, 2000));  // 7 is more than the maximum: 5, unlocked now
    ASSERT_TRUE(records.Increment("a", 1, 5, 3000));
    auto a = records.Achievement("a");
    EXPECT_EQ(a.steps, 5);
    // The call at 2000 reached the maximum. The one at 3000 changes neither the steps nor the time
    // of unlocking.
    EXPECT_EQ(a.unlocked_unix, 2000);
    ASSERT_TRUE(records.SetSteps("b", 4, 10, 1000));
    ASSERT_TRUE(records.SetSteps("b", 2, 10, 1500));  // steps never go back
    EXPECT_EQ(records.Achievement("b").steps, 4);
    ASSERT_TRUE(records.Unlock("b", 4000));
    ASSERT_TRUE(records.Unlock("b", 5000));
    EXPECT_EQ(records.Achievement("b").unlocked_unix, 4000);
    // Unlocking fills the steps up to the maximum, from 4 to 10; the second Unlock leaves the
    // first time, 4000, in place.
    EXPECT_EQ(records.Achievement("b").steps, 10);
}

TEST_F(DesktopServicesTest, TheRecordsLiveBesideThePreferencesInTheDataFolderStore) {
    ASSERT_TRUE(Desktop::ServiceRecords().SubmitScore("board", 9, 1));
    // Each expression makes its own ServiceRecords, so the records are tied to the file in the
    // data folder and not to one object.
    EXPECT_EQ(Desktop::ServiceRecords().Path(), dir.File("data") + "/prefs.sqlite3");
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/prefs.sqlite3")));
}

TEST_F(DesktopServicesTest, ASnapshotSavedInOneFolderIsLoadedBackWhole) {
    // The data is JSON that holds more JSON as escaped text, so a lost or doubled escape would
    // show in the comparison below.
    const std::string data = R"({"saveddate":"x","player":"{\"gold\":5}"})";
    const Desktop::SnapshotResult saved = Desktop::Snapshots().Save("saveddata", data, 1714543965000);
    ASSERT_TRUE(saved.ok) << saved.error;
    // Saved through the folder set for the process and loaded through one named outright; both
    // must mean the same place.
    const Desktop::SnapshotResult loaded = Desktop::Snapshots(dir.File("cloud")).Load("saveddata");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.data, data);
    EXPECT_EQ(loaded.timestamp, 1714543965000);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.File("cloud"))) {
        EXPECT_EQ(entry.path().filename(), "saveddata.snapshot.json");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A snapshot file that Load must refuse, with the exact reason. PrintTo shows the case's name in
// test output instead of the file's raw bytes.
struct RefusedCase {
    const char* name;
    // A std::string and not a C string, because the Binary case starts with a zero byte and has to
    // pass its length of 10.
    std::string text;
    const char* error;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedSnapshotTest : public DesktopServicesTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSnapshotTest, IsRefusedWithAClearReasonAndLeftAsItIs) {
    std::filesystem::create_directories(dir.File("cloud"));
    const std::string path = dir.File("cloud/saveddata.snapshot.json");
    // Written straight to the disk, since Save would only produce a good file.
    e2e::WriteFile(path, GetParam().text);
    const Desktop::SnapshotResult r = Desktop::Snapshots().Load("saveddata");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, GetParam().error);
    // Refusing must not repair, replace or delete the file.
    EXPECT_EQ(e2e::ReadFile(path), GetParam().text);
}

// The reasons fall into three groups. Text that cannot be parsed is damaged, and so is a good
// envelope whose data is no JSON object. Another format, or a filename other than the one asked
// for, means that it is not this game's snapshot. A higher version is named as such, so that it is
// not taken for damage.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedSnapshotTest,
    ::testing::Values(
        RefusedCase{"Truncated", R"({"format":"torello-snapshot","version":1,"filename":"saveddata","da)",
                    "the snapshot is damaged"},
        RefusedCase{"Binary", std::string("\x00\xff\x13garbage", 10), "the snapshot is damaged"},
        RefusedCase{"Foreign", R"({"format":"other-game","version":1,"filename":"saveddata","data":"{}"})",
                    "the file is not a snapshot of this game"},
        RefusedCase{"OtherName", R"({"format":"torello-snapshot","version":1,"filename":"x","data":"{}"})",
                    "the file is not a snapshot of this game"},
        RefusedCase{
            "Newer",
            R"({"format":"torello-snapshot","version":9,"filename":"saveddata","timestamp":1,"data":"{}"})",
            "the snapshot is from a newer version of the game"},
        RefusedCase{
            "DataNotAnObject",
            R"({"format":"torello-snapshot","version":1,"filename":"saveddata","timestamp":1,"data":"[1"})",
            "the snapshot is damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopServicesTest, ASnapshotNameIsNeverAPath) {
    // Joined to the cloud folder, this name would lead one level up to dir, which is where the
    // last check looks for a file.
    EXPECT_FALSE(Desktop::Snapshots().Save("../prefs", "{}", 1).ok);
    EXPECT_FALSE(Desktop::Snapshots().Load("/etc/passwd").ok);
    EXPECT_FALSE(std::filesystem::exists(dir.File("prefs.snapshot.json")));
}

TEST_F(DesktopServicesTest, AReadOnlyCloudFolderFailsTheSaveAndKeepsTheSnapshotThere) {
    const std::string cloud = dir.File("cloud");
    const std::string kept = R"({"saveddate":"old"})";
    // The lambda stores the first snapshot and its save has to succeed, so it needs the folder
    // while it can still be written.
    ReadOnlyFolder ro(cloud, [&] { ASSERT_TRUE(Desktop::Snapshots().Save("saveddata", kept, 5).ok); });
    if (!ro.Ok()) GTEST_SKIP() << ro.Reason();
    const Desktop::SnapshotResult r = Desktop::Snapshots().Save("saveddata", R"({"saveddate":"new"})", 6);
    EXPECT_FALSE(r.ok);
    // rfind with position 0 asks whether the text starts this way. What follows the bracket is
    // left open.
    EXPECT_EQ(r.error.rfind("the cloud folder cannot be written (", 0), 0u) << r.error;
    const Desktop::SnapshotResult back = Desktop::Snapshots().Load("saveddata");
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.data, kept);
}

// Records the answers that reach the object "Game Manager".
class Receiver : public engine::Component {
  public:
    // The kind of each answer and its text, in order of arrival; the tests below rely on that
    // order.
    std::vector<std::pair<std::string, std::string>> got;

  protected:
    void Awake() override {
        RegisterMessage("OnGameCenterSave", [this](const std::string& t) { got.emplace_back("save", t); });
        RegisterMessage("OnGameCenterLoad", [this](const std::string& t) { got.emplace_back("load", t); });
    }
};

TEST_F(DesktopServicesTest, SaveAndLoadAnswerOnTheNextFrameAlsoWhenTheyFail) {
    engine::Runtime rt;
    rt.Scenes().Register(0, "Test", nullptr);
    rt.Scenes().LoadScene(0);
    rt.Step(0.016);
    // The object's name is the address: the service is given "Game Manager" and the answer goes to
    // the object called that.
    auto* receiver = engine::GameObject::Create("Game Manager")->AddComponent<Receiver>();
    Desktop::GameCenterClient service;
    service.Initialize(true);
    service.Load("Game Manager", "saveddata");  // nothing saved yet
    EXPECT_TRUE(receiver->got.empty());         // not inside the call: on the main thread's next frame
    rt.Step(0.016);
    ASSERT_EQ(receiver->got.size(), 1u);
    json answer = json::parse(receiver->got[0].second);
    EXPECT_EQ(receiver->got[0].first, "load");
    EXPECT_EQ(answer["filename"], "saveddata");
    // A failed load still names its file and has an empty data text, so a reader of the answer
    // finds the same keys beside the error.
    EXPECT_EQ(answer["data"], "");
    EXPECT_EQ(answer["error"], "there is no snapshot in the cloud folder");

    service.Save("Game Manager", "saveddata", R"({"saveddate":"now"})");
    service.Load("Game Manager", "saveddata");
    // Both requests wait for this one step and are answered in the order they were made. The load
    // finds what the save before it stored, which makes 1 + 2 = 3 answers.
    rt.Step(0.016);
    ASSERT_EQ(receiver->got.size(), 3u);
    answer = json::parse(receiver->got[1].second);
    EXPECT_EQ(receiver->got[1].first, "save");
    EXPECT_FALSE(answer.contains("error"));
    EXPECT_GT(answer["timestamp"].get<int64_t>(), 0);
    answer = json::parse(receiver->got[2].second);
    EXPECT_EQ(answer["data"], R"({"saveddate":"now"})");
}

TEST_F(DesktopServicesTest, AnAnswerCarriesTheIdOfItsRequest) {
    engine::Runtime rt;
    rt.Scenes().Register(0, "Test", nullptr);
    rt.Scenes().LoadScene(0);
    rt.Step(0.016);
    auto* receiver = engine::GameObject::Create("Game Manager")->AddComponent<Receiver>();
    Desktop::GameCenterClient service;
    service.Initialize(true);
    service.SaveRequest("Game Manager", "saveddata", "{}", "7");
    service.LoadRequest("Game Manager", "saveddata", "8");
    service.LoadRequest("Game Manager", "nothing-here", "9");
    // Asked for without an id, so the last answer must have no "request" key at all, not an empty
    // one.
    service.Save("Game Manager", "saveddata", "{}");
    rt.Step(0.016);
    ASSERT_EQ(receiver->got.size(), 4u);
    EXPECT_EQ(json::parse(receiver->got[0].second)["request"], "7");
    EXPECT_EQ(json::parse(receiver->got[1].second)["request"], "8");
    EXPECT_EQ(json::parse(receiver->got[2].second)["request"], "9");  // a failed one too
    EXPECT_FALSE(json::parse(receiver->got[3].second).contains("request"));
}

TEST_F(DesktopServicesTest, TheMirrorKeepsKindsInOneFileAndTakesInWhatAnotherClientWrote) {
    Desktop::CloudSyncClient first;
    Desktop::CloudSyncClient second;
    ASSERT_TRUE(first.Initialize());
    // Both clients start before anything is written, so the second can learn the values only
    // through TakeChanges.
    ASSERT_TRUE(second.Initialize());
    first.SetLong("player.gold", 5);
    first.SetBool("player.tutorial", true);
    first.SetString("quest.questclear", "[]");
    first.SetDouble("x", 1.5);
    json file = json::parse(e2e::ReadFile(dir.File("cloud/cloudsync.json")));
    // Beside the values, the time each was set.
    ASSERT_TRUE(file[Desktop::CloudSyncClient::kStampsKey].is_object());
    // One time for each of the four keys.
    EXPECT_EQ(file[Desktop::CloudSyncClient::kStampsKey].size(), 4u);
    // The times differ from run to run, so they are taken out before the exact comparison.
    file.erase(Desktop::CloudSyncClient::kStampsKey);
    EXPECT_EQ(file,
              json::parse(R"({"player.gold":5,"player.tutorial":true,"quest.questclear":"[]","x":1.5})"));
    EXPECT_EQ(second.TakeChanges(),
              (std::vector<std::string>{"player.gold", "player.tutorial", "quest.questclear", "x"}));
    EXPECT_EQ(second.GetLong("player.gold"), 5);
    EXPECT_TRUE(second.GetBool("player.tutorial"));
    // A value is not converted between kinds: the 5 stored as a number reads as false, not as
    // true.
    EXPECT_EQ(second.GetBool("player.gold"), false);  // another kind: its zero value
    EXPECT_TRUE(second.TakeChanges().empty());        // nothing new
    EXPECT_TRUE(first.TakeChanges().empty());         // its own writes are no news to it
    // A change from the second keeps the first one's values in the file.
    second.SetLong("player.gold", 9);
    EXPECT_EQ(first.TakeChanges(), std::vector<std::string>{"player.gold"});
    EXPECT_EQ(first.GetLong("player.gold"), 9);
    EXPECT_EQ(first.GetString("quest.questclear"), "[]");
}

TEST_F(DesktopServicesTest, ADamagedMirrorFileIsIgnoredAndTheValuesStay) {
    Desktop::CloudSyncClient client;
    ASSERT_TRUE(client.Initialize());
    client.SetLong("player.gold", 5);
    // The closing brace is missing, so the 7 must not get through even though it could be picked
    // out.
    e2e::WriteFile(dir.File("cloud/cloudsync.json"), "{\"player.gold\": 7");
    EXPECT_TRUE(client.TakeChanges().empty());
    EXPECT_EQ(client.GetLong("player.gold"), 5);
    client.SetLong("player.gold", 6);  // the next change writes a whole file again
    EXPECT_EQ(json::parse(e2e::ReadFile(dir.File("cloud/cloudsync.json")))["player.gold"], 6);
}

TEST_F(DesktopServicesTest, RemoteConfigurationOverridesOnlyKnownKeysOfTheSameKind) {
    std::filesystem::create_directories(dir.File("data"));
    // Each key tries one rule: a number for a number and a text for a text are taken, a number for
    // a text is not, and a key without a default is unknown. The file must be there before
    // Initialize.
    e2e::WriteFile(dir.File("data/remote-config.json"),
                   R"({"RewardAdAmount": 500, "ShareUrl": 7, "Unknown": "x", "DailyReward": "[1,2]"})");
    Desktop::FirebaseToolBridge bridge;
    bridge.Initialize(
        json::parse(R"({"RewardAdAmount": 200, "ShareUrl": "https://a", "DailyReward": "[5]"})"));
    EXPECT_EQ(bridge.GetRemoteConfigLong("RewardAdAmount"), 500);
    EXPECT_EQ(bridge.GetRemoteConfigString("ShareUrl"), "https://a");  // a number for a text: ignored
    // The list is a text in the defaults and in the file, so the kinds agree.
    EXPECT_EQ(bridge.GetRemoteConfigString("DailyReward"), "[1,2]");
    EXPECT_EQ(bridge.GetRemoteConfigString("Unknown"), "");
}

TEST_F(DesktopServicesTest, ABadRemoteConfigurationFileLeavesTheDefaults) {
    std::filesystem::create_directories(dir.File("data"));
    // This is valid JSON, but a list and not an object, so it has no keys to take over.
    e2e::WriteFile(dir.File("data/remote-config.json"), "[\"RewardAdAmount\", 500]");
    Desktop::FirebaseToolBridge bridge;
    bridge.Initialize(json::parse(R"({"RewardAdAmount": 200})"));
    EXPECT_EQ(bridge.GetRemoteConfigLong("RewardAdAmount"), 200);
}

// Files of the data and cloud folders that are no plain files, or far too large, never hang or
// abort a start or a Cloud Load: each is refused with a line and the defaults (or nothing) stay.
TEST_F(DesktopServicesTest, OddRemoteConfigurationAndSnapshotFilesAreRefused) {
    std::filesystem::create_directories(dir.File("data"));
    std::filesystem::create_directories(dir.File("cloud"));
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // Opening a pipe that nobody writes to blocks, and /dev/zero never ends, so reading either
    // like a plain file would hang or fill the memory.
    const Case cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero",
         [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a file over its cap",
         [](const std::string& p) {
             // 9 << 20 is 9437184 letters of padding in otherwise good JSON. Were the file
             // accepted, the amount would be 500 and not the default 200.
             std::ofstream(p) << "{\"RewardAdAmount\": 500, \"x\": \"" << std::string(9 << 20, 'x') << "\"}";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string config = dir.File("data/remote-config.json");
        const std::string snapshot = dir.File("cloud/saveddata.snapshot.json");
        // remove_all fits each kind left by the case before: it deletes a folder, and it removes a
        // link without touching what the link points to.
        std::filesystem::remove_all(config);
        std::filesystem::remove_all(snapshot);
        c.make(config);
        c.make(snapshot);
        // A new capture for each case, so that a line from an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        Desktop::FirebaseToolBridge bridge;
        bridge.Initialize(json::parse(R"({"RewardAdAmount": 200})"));
        EXPECT_EQ(bridge.GetRemoteConfigLong("RewardAdAmount"), 200);
        EXPECT_TRUE(log.Contains("Remote configuration: ")) << log.Text();
        const Desktop::SnapshotResult loaded = Desktop::Snapshots().Load("saveddata");
        EXPECT_FALSE(loaded.ok);
        EXPECT_NE(loaded.error.find("the snapshot cannot be read"), std::string::npos) << loaded.error;
    }
}

// A row of the achievements table without a name (written by something else) is skipped with a
// line rather than read through a null text.
TEST_F(DesktopServicesTest, AnAchievementRowWithoutANameIsSkipped) {
    Desktop::ServiceRecords records;
    ASSERT_TRUE(records.SubmitScore("board", 1, 1));  // makes the tables
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(records.Path().c_str(), &db), SQLITE_OK);
    // Goes around the service through a connection of its own. The good row beside the nameless
    // one shows that reading continues after the skip.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO achievements(name, steps, maximum, unlocked) VALUES"
                           "(NULL, 1, 2, 0), ('kept', 3, 4, 0)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    engine::LogCapture log;
    const auto list = records.Achievements();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "kept");
    EXPECT_TRUE(log.Contains("without a name is skipped")) << log.Text();
}

TEST_F(DesktopServicesTest, AnalyticsAppendOneLineAnEventUnlessSwitchedOff) {
    Desktop::FirebaseToolBridge bridge;
    // The bridge starts without any defaults; logging events does not depend on them.
    bridge.Initialize(json());
    bridge.LogEvent("StageStart", json::parse(R"({"Mode":"Easy"})"));
    bridge.LogEvent("AdsReward", json::parse(R"({"amount":200})"));
    Desktop::Analytics::SetEnabled(false);
    bridge.LogEvent("StageEnd_Easy", json::parse(R"({"level":3})"));
    std::ifstream in(dir.File("data/analytics.jsonl"));
    std::vector<json> lines;
    // Each line must parse on its own, and parse throws if one is cut or holds something else.
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    // Three events were logged, but the last came after the switch was turned off.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "StageStart");
    EXPECT_EQ(lines[0]["params"]["Mode"], "Easy");
    // Here the time is in milliseconds, a thousand times the unix seconds used for the scores.
    EXPECT_GT(lines[0]["time"].get<int64_t>(), 1700000000000);
    EXPECT_EQ(lines[1]["params"]["amount"], 200);
}

}  // namespace

namespace {

TEST_F(DesktopServicesTest, PagesAreOnlyWebAddressesAndAHeadlessRunLogsThem) {
    engine::LogCapture log;
    // A good address is only logged in this run and no browser is started; the two below fail the
    // check for a web address and are quoted in the log as they came.
    Desktop::OpenWebPage("the developer's page", "https://example.com/dev");
    Desktop::OpenWebPage("the developer's page", "file:///etc/passwd");
    Desktop::OpenWebPage("the game's store page", "");
    EXPECT_TRUE(log.Contains("Promotion: would open the developer's page https://example.com/dev"))
        << log.Text();
    EXPECT_TRUE(log.Contains("Promotion: no web address for the developer's page ('file:///etc/passwd')"));
    EXPECT_TRUE(log.Contains("Promotion: no web address for the game's store page ('')"));
}

TEST_F(DesktopServicesTest, ThePicturesFolderIsTheOneTheUserDirectoriesName) {
    const std::string config = dir.File("config");
    std::filesystem::create_directories(config);
    e2e::WriteFile(config + "/user-dirs.dirs",
                   "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because changing the environment may invalidate the text behind getenv's
    // pointer. The pointers themselves are used later only to tell whether the variable was set.
    const std::string home = oldHome ? oldHome : "";
    const char* oldPictures = std::getenv("XDG_PICTURES_DIR");
    const std::string pictures = oldPictures ? oldPictures : "";
    ::unsetenv("XDG_PICTURES_DIR");
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("HOME", "/home/spieler", 1);
    // $HOME in the file stands for the HOME set just above, which gives /home/spieler/Bilder.
    EXPECT_EQ(Desktop::PromotionToolBridge::PicturesFolder(), "/home/spieler/Bilder");
    // With no entry in the file, the answer falls back to Pictures under HOME.
    e2e::WriteFile(config + "/user-dirs.dirs", "");
    EXPECT_EQ(Desktop::PromotionToolBridge::PicturesFolder(), "/home/spieler/Pictures");
    ::unsetenv("XDG_CONFIG_HOME");
    // Put back only if it was there before; the checks above have already used the changed value.
    if (oldHome) ::setenv("HOME", home.c_str(), 1);
    if (oldPictures) ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
}

}  // namespace

namespace {

TEST_F(DesktopServicesTest, TwoProcessesChangingValuesAtOnceKeepEachOthersValues) {
    const std::string cloud = dir.File("cloud");
    std::filesystem::create_directories(cloud);
    // Runs once in each process with a prefix of its own, so the two never write the same key.
    auto writeKeys = [&cloud](const char* prefix) {
        Desktop::CloudSyncClient client(cloud);
        (void)client.Initialize();
        // Each call changes the shared file. A client that wrote only the values it knows would
        // wipe out what the other process had added in between.
        for (int i = 0; i < 40; ++i) client.SetLong(std::string(prefix) + std::to_string(i), i);
    };
    // A fatal failure inside the helper would otherwise end only the helper, and the test would go
    // on to read a file that may not be complete.
    ASSERT_NO_FATAL_FAILURE(testsupport::InTwoProcesses(writeKeys));
    const json file = json::parse(e2e::ReadFile(cloud + "/cloudsync.json"));
    for (int i = 0; i < 40; ++i) {
        // A missing key gives -1, which no i equals, so one lost value out of the 80 is enough to
        // fail.
        EXPECT_EQ(file.value("child." + std::to_string(i), -1), i);
        EXPECT_EQ(file.value("parent." + std::to_string(i), -1), i);
    }
}

}  // namespace
