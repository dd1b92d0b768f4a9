// The desktop mirror with the game's merge rules, on a real cloud folder: two processes that set
// one counter keep the larger, a value of another kind in the file is ignored with a line, values
// whose write failed wait and win over an older value another process writes meanwhile, and a
// frame never waits for a lock another process holds. Frames hand their values to the client's
// writer; the tests wait for it with a bound before they look at the file.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/select.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "kestrel/desktop/CloudSyncClient.h"
#include "kestrel/desktop/Files.h"
#include "progress/CloudMerge.h"
#include "support/TempDir.h"
#include "support/TwoProcesses.h"

namespace {

namespace Desktop = Quillon::Kestrel::Desktop;
using nlohmann::json;

constexpr double kFrame_sec = 1.0 / 60.0;
constexpr double kWritten_sec = 10.0;

class CloudMirrorSyncTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(cloud); }

    // A client as the game opens one: with the game's rules.
    std::unique_ptr<Desktop::CloudSyncClient> Client() const {
        auto client = std::make_unique<Desktop::CloudSyncClient>(cloud);
        client->SetValueRules(cloud_merge::GameRules());
        EXPECT_TRUE(client->Initialize());
        return client;
    }
    json File() const {
        std::string error;
        const auto text = Desktop::ReadWholeFile(file, &error);
        return text ? json::parse(*text, nullptr, false) : json();
    }
    void WriteFile(const std::string& text) const {
        std::string error;
        ASSERT_TRUE(Desktop::WriteFileAtomically(file, text, error)) << error;
    }

    testsupport::TempDir dir;
    const std::string cloud = dir / "cloud";
    const std::string file = cloud + "/" + Desktop::CloudSyncClient::kFileName;
};

TEST_F(CloudMirrorSyncTest, TwoProcessesSettingOneCounterKeepTheLargerAndEitherGoldStampedLater) {
    {
        auto first = Client();
        first->SetLong("quest.gamecount", 3);
        first->SetLong("quest.scorehigh", 8671);
    }
    // The child is an installation started fresh (its store set aside): it counts from 1.
    ASSERT_NO_FATAL_FAILURE(testsupport::InTwoProcesses([this](const char* prefix) {
        const bool fresh = std::string(prefix) == "child.";
        engine::Runtime runtime;
        auto client = Client();
        for (int frame = 0; frame < 10; ++frame) {
            client->SetLong("quest.gamecount", fresh ? 1 : 4 + frame);
            client->SetLong("quest.scorehigh", fresh ? 4576 : 8671);
            client->SetLong("player.gold", fresh ? 300 : 500 + frame);
            runtime.Step(kFrame_sec);
        }
    }));
    const json now = File();
    EXPECT_EQ(now["quest.gamecount"], 13);
    EXPECT_EQ(now["quest.scorehigh"], 8671);
    // Gold follows the newer record: whichever process set it last, with its stamp.
    const int64_t gold = now["player.gold"].get<int64_t>();
    EXPECT_TRUE(gold == 300 || gold == 509) << gold;
    EXPECT_GT(now[Desktop::CloudSyncClient::kStampsKey]["player.gold"].get<int64_t>(), 0);
}

TEST_F(CloudMirrorSyncTest, ACounterSetLowerThanTheMirrorKeepsTheMirrorsAndIsAnnounced) {
    WriteFile(R"({"quest.gamecount":3,"quest.scorehigh":8671})");
    engine::Runtime runtime;
    auto client = Client();
    client->SetLong("quest.gamecount", 1);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client->WaitForWrites(kWritten_sec));
    EXPECT_EQ(client->GetValue("quest.gamecount"), json(3));
    EXPECT_EQ(File()["quest.gamecount"], 3);
    client->SetLong("quest.gamecount", 4);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client->WaitForWrites(kWritten_sec));
    EXPECT_EQ(File()["quest.gamecount"], 4);
}

// Values of another kind or out of range in the file, written by hand or by another version.
struct RefusedFileValue {
    const char* name;
    const char* key;
    const char* value;
    friend void PrintTo(const RefusedFileValue& c, std::ostream* os) { *os << c.name; }
};

class RefusedFileValueTest : public CloudMirrorSyncTest,
                             public ::testing::WithParamInterface<RefusedFileValue> {};

TEST_P(RefusedFileValueTest, IsLoggedAndIgnoredAndTheNextWriteMendsIt) {
    auto client = Client();
    client->SetLong("player.gold", 500);
    client->SetLong("quest.scorehigh", 8671);
    json byHand = File();
    byHand.erase(Desktop::CloudSyncClient::kStampsKey);
    byHand[GetParam().key] = json::parse(GetParam().value);
    WriteFile(byHand.dump());
    engine::LogCapture log;
    EXPECT_TRUE(client->TakeChanges().empty());
    EXPECT_TRUE(log.Contains(std::string("holds ") + GetParam().value + " for " + GetParam().key +
                             ", a value of another kind or out of range; it is ignored"))
        << log.Text();
    EXPECT_EQ(client->GetValue("player.gold"), json(500));
    EXPECT_EQ(client->GetValue("quest.scorehigh"), json(8671));
    // Read again (another process wrote meanwhile), the same value is not logged twice.
    byHand["x"] = 1;
    WriteFile(byHand.dump());
    engine::LogCapture again;
    EXPECT_EQ(client->TakeChanges(), std::vector<std::string>{"x"});
    EXPECT_FALSE(again.Contains("it is ignored")) << again.Text();
    // The next change written here puts this installation's values back.
    client->SetLong("player.adscount", 1);
    EXPECT_EQ(File()["player.gold"], 500);
    EXPECT_EQ(File()["quest.scorehigh"], 8671);
}

INSTANTIATE_TEST_SUITE_P(
    Mirror, RefusedFileValueTest,
    ::testing::Values(RefusedFileValue{"GoldAsText", "player.gold", "\"600\""},
                      RefusedFileValue{"GoldAsFraction", "player.gold", "600.0"},
                      RefusedFileValue{"GoldAsBoolean", "player.gold", "true"},
                      RefusedFileValue{"GoldNegative", "player.gold", "-600"},
                      RefusedFileValue{"GoldBeyond32Bits", "player.gold", "4294967296"},
                      RefusedFileValue{"BestScoreAsText", "quest.scorehigh", "\"9999\""},
                      RefusedFileValue{"TotalsNotAnObject", "quest.accumstage", "\"[1,2]\""},
                      RefusedFileValue{"ClearsNotAList", "quest.questclear", "\"{}\""},
                      RefusedFileValue{"TutorialAsNumber", "player.tutorial", "1"}),
    [](const ::testing::TestParamInfo<RefusedFileValue>& info) { return std::string(info.param.name); });

TEST_F(CloudMirrorSyncTest, AFailedWriteKeepsItsValuesAndTheyWinOverAnOlderValueWrittenMeanwhile) {
    engine::Runtime runtime;
    auto client = Client();
    client->SetLong("player.gold", 300);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client->WaitForWrites(kWritten_sec));
    ASSERT_EQ(File()["player.gold"], 300);
    // Another installation holds gold 300 too.
    auto other = Client();
    // The cloud folder goes away behind a plain file: writes fail.
    std::filesystem::rename(cloud, cloud + ".away");
    { std::ofstream(cloud) << "not a folder"; }
    engine::LogCapture log;
    client->SetLong("player.gold", 700);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client->WaitForWrites(kWritten_sec));
    EXPECT_TRUE(log.Contains("CloudSync: cannot mirror player.gold")) << log.Text();
    EXPECT_EQ(client->PendingCount(), 1u);
    client->Poll();  // tried again: still failing, not logged again
    ASSERT_TRUE(client->WaitForWrites(kWritten_sec));
    EXPECT_EQ(client->PendingCount(), 1u);
    // The folder comes back; the other installation writes first, with its older gold.
    std::filesystem::remove(cloud);
    std::filesystem::rename(cloud + ".away", cloud);
    other->SetLong("quest.scorehigh", 100);
    ASSERT_TRUE(other->Flush());
    ASSERT_EQ(File()["player.gold"], 300);
    client->Poll();
    ASSERT_TRUE(client->WaitForWrites(kWritten_sec));
    EXPECT_EQ(client->PendingCount(), 0u);
    EXPECT_EQ(client->GetValue("player.gold"), json(700));
    EXPECT_EQ(File()["player.gold"], 700);
    EXPECT_EQ(File()["quest.scorehigh"], 100);
    EXPECT_TRUE(log.Contains("CloudSync: the values that waited reached")) << log.Text();
    (void)other->TakeChanges();
    EXPECT_EQ(other->GetValue("player.gold"), json(700));
}

TEST_F(CloudMirrorSyncTest, FramesGoOnWhileAnotherProcessHoldsTheLockAndTheValuesFollow) {
    // The child holds the folder's lock until the parent says so through a pipe (or 20 s pass):
    // a frame that waited for the lock would find it free only after the parent's checks.
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        if (::write(held[1], "h", 1) != 1) ::_exit(1);
        fd_set wait;
        FD_ZERO(&wait);
        FD_SET(release[0], &wait);
        timeval limit{20, 0};
        (void)::select(release[0] + 1, &wait, nullptr, nullptr, &limit);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(held[0], &c, 1), 1);
    engine::Runtime runtime;
    auto client = Client();
    engine::LogCapture log;
    client->SetLong("player.gold", 5);
    for (int frame = 0; frame < 10; ++frame) {
        runtime.Step(kFrame_sec);
        client->SetLong("player.adscount", frame);
    }
    // The writer gives up on the lock after its wait (the frames went on meanwhile).
    ASSERT_TRUE(client->WaitForWrites(kWritten_sec));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(client->PendingCount(), 2u);
    EXPECT_EQ(log.Count("wait for the next try"), 1) << log.Text();  // said once, tried each frame
    ASSERT_EQ(::write(release[1], "r", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client->WaitForWrites(kWritten_sec));
    EXPECT_EQ(client->PendingCount(), 0u);
    EXPECT_EQ(File()["player.gold"], 5);
    EXPECT_EQ(File()["player.adscount"], 9);
    for (int fd : {release[0], release[1], held[0], held[1]}) ::close(fd);
}

TEST_F(CloudMirrorSyncTest, AFileThatIsNotAPlainFileIsRefusedWithALine) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    engine::LogCapture log;
    auto client = Client();  // a FIFO would block the read
    EXPECT_TRUE(log.Contains("is not a plain file; its values are ignored")) << log.Text();
    EXPECT_FALSE(client->GetValue("player.gold"));
}

}  // namespace
