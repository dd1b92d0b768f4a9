// When the key-value mirror writes its file, watched on the real folder: the values set during a
// frame are handed to the client's writer at the next frame and written once (the tests wait for
// the writer with a bound), a value the file already holds writes nothing, a value set while a
// write is on its way is written after it, what is still gathered reaches the file when the client
// goes away, and a process that dies before the write leaves the last whole file.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "kestrel/desktop/CloudSyncClient.h"
#include "kestrel/desktop/Files.h"
#include "support/RunGame.h"
#include "support/TwoProcesses.h"

namespace {

namespace Desktop = Quillon::Kestrel::Desktop;
using nlohmann::json;

constexpr double kFrame_sec = 1.0 / 60.0;
// How long a test waits for the writer to try what a frame handed it (a bound, not a timing goal).
constexpr double kWritten_sec = 10.0;

// Counts the files renamed into place in a folder under one name: the mirror writes a new file and
// renames it over the old one, so each count is one write of the file. (The folder's creations are
// watched too: the system folds successive identical events into one, and each write creates its
// new file between two renames.)
class Replacements {
  public:
    Replacements(const std::string& folder, std::string name)
        : name_(std::move(name)), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~Replacements() {
        if (fd_ >= 0) ::close(fd_);
    }
    Replacements(const Replacements&) = delete;
    Replacements& operator=(const Replacements&) = delete;

    bool Ok() const { return fd_ >= 0; }
    // The writes since the last call.
    int Take() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

  private:
    std::string name_;
    int fd_;
};

class MirrorWritesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(cloud);
        Desktop::CloudFolder::Set(cloud);
        writes = std::make_unique<Replacements>(cloud, Desktop::CloudSyncClient::kFileName);
        ASSERT_TRUE(writes->Ok());
    }
    void TearDown() override { Desktop::CloudFolder::Set({}); }
    // The file's values, without the time each was set.
    json File() const {
        json values = json::parse(e2e::ReadFile(file), nullptr, false);
        if (values.is_object()) values.erase(Desktop::CloudSyncClient::kStampsKey);
        return values;
    }

    e2e::TempDir dir;
    const std::string cloud = dir.File("cloud");
    const std::string file = cloud + "/" + Desktop::CloudSyncClient::kFileName;
    std::unique_ptr<Replacements> writes;
};

TEST_F(MirrorWritesTest, TheValuesSetDuringAFrameAreWrittenOnceAtTheNextFrame) {
    engine::Runtime runtime;
    Desktop::CloudSyncClient client;
    ASSERT_TRUE(client.Initialize());
    client.SetLong("player.gold", 5);
    client.SetBool("player.tutorial", true);
    client.SetString("player", R"({"gold":5})");
    client.SetLong("player.gold", 7);  // set twice in the frame: the last value is written
    client.SetDouble("x", 1.5);
    // The client answers with them at once; the file waits for the frame's end.
    EXPECT_EQ(client.GetLong("player.gold"), 7);
    EXPECT_EQ(client.GetString("player"), R"({"gold":5})");
    EXPECT_EQ(writes->Take(), 0);
    EXPECT_FALSE(std::filesystem::exists(file));

    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(writes->Take(), 1);
    EXPECT_EQ(File(),
              json::parse(R"({"player.gold":7,"player.tutorial":true,"player":"{\"gold\":5}","x":1.5})"));
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(writes->Take(), 0);  // nothing new: no write
    EXPECT_TRUE(client.TakeChanges().empty());

    // Another client (another process, as far as the file goes) sees them.
    Desktop::CloudSyncClient other(cloud);
    ASSERT_TRUE(other.Initialize());
    EXPECT_EQ(other.GetLong("player.gold"), 7);
    EXPECT_EQ(other.GetDouble("x"), 1.5);

    // A frame that sets every value to what it is writes nothing; one changed value writes once.
    client.SetLong("player.gold", 7);
    client.SetBool("player.tutorial", true);
    client.SetString("player", R"({"gold":5})");
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(writes->Take(), 0);
    client.SetLong("player.gold", 7);
    client.SetLong("player.gold", 8);
    client.SetBool("player.tutorial", true);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(writes->Take(), 1);
    EXPECT_EQ(File()["player.gold"], 8);
    EXPECT_EQ(other.TakeChanges(), std::vector<std::string>{"player.gold"});
}

TEST_F(MirrorWritesTest, WhatIsGatheredReachesTheFileWhenTheClientGoesAway) {
    engine::Runtime runtime;
    {
        Desktop::CloudSyncClient client;
        ASSERT_TRUE(client.Initialize());
        client.SetLong("player.gold", 5);
        client.SetString("quest.questclear", "[1]");
        EXPECT_EQ(writes->Take(), 0);
    }
    EXPECT_EQ(writes->Take(), 1);
    EXPECT_EQ(File(), json::parse(R"({"player.gold":5,"quest.questclear":"[1]"})"));
    // The frame the client had asked for comes after it is gone, and does nothing.
    runtime.Step(kFrame_sec);
    EXPECT_EQ(writes->Take(), 0);
}

TEST_F(MirrorWritesTest, AClientOfALaterRuntimeStillWritesAtTheFrameEnd) {
    Desktop::CloudSyncClient client;
    {
        engine::Runtime first;
        ASSERT_TRUE(client.Initialize());
        client.SetLong("a", 1);  // asked of a runtime that ends without another frame
    }
    engine::Runtime second;
    client.SetLong("b", 2);
    second.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(writes->Take(), 1);
    EXPECT_EQ(File(), json::parse(R"({"a":1,"b":2})"));
}

// A value set to what this client holds is written only when the file no longer holds it.
struct HeldValueCase {
    const char* name;
    std::function<void(const std::string& file)> meanwhile;  // what happens to the file after the write
    int writes;
    friend void PrintTo(const HeldValueCase& c, std::ostream* os) { *os << c.name; }
};

class HeldValueTest : public MirrorWritesTest, public ::testing::WithParamInterface<HeldValueCase> {};

TEST_P(HeldValueTest, IsWrittenOnlyWhenTheFileNoLongerHoldsIt) {
    engine::Runtime runtime;
    Desktop::CloudSyncClient client;
    ASSERT_TRUE(client.Initialize());
    client.SetLong("player.gold", 5);
    client.SetString("quest.questclear", "[1]");
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    ASSERT_EQ(writes->Take(), 1);
    GetParam().meanwhile(file);
    (void)writes->Take();
    client.SetLong("player.gold", 5);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(writes->Take(), GetParam().writes);
    const json now = File();
    ASSERT_TRUE(now.is_object());
    EXPECT_EQ(now["player.gold"], 5);
}

INSTANTIATE_TEST_SUITE_P(
    Mirror, HeldValueTest,
    ::testing::Values(
        HeldValueCase{"Untouched", [](const std::string&) {}, 0},
        // Another process wrote another value since: this client's value is the newer one.
        HeldValueCase{"ChangedElsewhere",
                      [](const std::string& f) {
                          std::string error;
                          ASSERT_TRUE(Desktop::WriteFileAtomically(
                              f, R"({"player.gold":9,"quest.questclear":"[1]","other":1})", error));
                      },
                      1},
        HeldValueCase{"Damaged", [](const std::string& f) { e2e::WriteFile(f, "{\"player.gold\": 7"); }, 1},
        HeldValueCase{"Removed", [](const std::string& f) { std::filesystem::remove(f); }, 1}),
    [](const ::testing::TestParamInfo<HeldValueCase>& info) { return std::string(info.param.name); });

TEST_F(MirrorWritesTest, AValueOfAnotherKindIsAChange) {
    engine::Runtime runtime;
    Desktop::CloudSyncClient client;
    ASSERT_TRUE(client.Initialize());
    client.SetLong("x", 2);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    ASSERT_EQ(writes->Take(), 1);
    client.SetDouble("x", 2.0);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(writes->Take(), 1);
    EXPECT_TRUE(File()["x"].is_number_float());
    EXPECT_EQ(client.GetLong("x"), 0);  // a fraction now: the whole-number getter's zero
}

TEST_F(MirrorWritesTest, AValueChangedElsewhereWhileOneIsGatheredHereIsKeptAndTheGatheredOneWins) {
    engine::Runtime runtime;
    Desktop::CloudSyncClient client;
    Desktop::CloudSyncClient other(cloud);
    ASSERT_TRUE(client.Initialize());
    ASSERT_TRUE(other.Initialize());
    client.SetLong("player.gold", 5);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    other.SetLong("player.gold", 9);  // another process writes...
    other.SetLong("quest.scorehigh", 300);
    other.Flush();
    client.SetLong("player.gold", 6);  // ...and a later value is gathered here before this one reads
    // Reading the file does not take the gathered key from it: the gathered value is the newer.
    EXPECT_EQ(client.TakeChanges(), std::vector<std::string>{"quest.scorehigh"});
    EXPECT_EQ(client.GetLong("player.gold"), 6);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(File(), json::parse(R"({"player.gold":6,"quest.scorehigh":300})"));
}

TEST_F(MirrorWritesTest, AValueSetElsewhereAfterTheOneGatheredHereIsTheNewerRecordAndWins) {
    engine::Runtime runtime;
    Desktop::CloudSyncClient client;
    Desktop::CloudSyncClient other(cloud);
    ASSERT_TRUE(client.Initialize());
    ASSERT_TRUE(other.Initialize());
    client.SetLong("player.gold", 5);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    client.SetLong("player.gold", 6);  // gathered...
    other.SetLong("player.gold", 9);   // ...and another process sets a later one and writes first
    other.SetLong("quest.scorehigh", 300);
    other.Flush();
    EXPECT_EQ(client.TakeChanges(), (std::vector<std::string>{"player.gold", "quest.scorehigh"}));
    EXPECT_EQ(client.GetLong("player.gold"), 9);
    EXPECT_EQ(client.PendingCount(), 0u);
    runtime.Step(kFrame_sec);
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(File(), json::parse(R"({"player.gold":9,"quest.scorehigh":300})"));
}

TEST_F(MirrorWritesTest, AValueSetWhileAWriteIsOnItsWayIsWrittenAfterIt) {
    // Frames far shorter than a write with its flush: most values are set while the writer is
    // still writing an earlier one. None of them may count as written by the earlier write.
    engine::Runtime runtime;
    Desktop::CloudSyncClient client;
    ASSERT_TRUE(client.Initialize());
    for (int frame = 0; frame < 200; ++frame) {
        client.SetLong("player.gold", frame);
        client.SetLong("frame." + std::to_string(frame % 20), frame);
        runtime.Step(kFrame_sec);
    }
    ASSERT_TRUE(client.WaitForWrites(kWritten_sec));
    EXPECT_EQ(client.PendingCount(), 0u);
    const json now = File();
    EXPECT_EQ(now["player.gold"], 199);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(now["frame." + std::to_string(i)], 180 + i);
    // Far fewer writes than frames when the disk is slower than the frames; never more.
    EXPECT_LE(writes->Take(), 200);
}

TEST_F(MirrorWritesTest, TwoProcessesWritingABurstAFrameKeepEachOthersValues) {
    auto writeKeys = [this](const char* prefix) {
        engine::Runtime runtime;
        Desktop::CloudSyncClient client(cloud);
        (void)client.Initialize();
        for (int frame = 0; frame < 10; ++frame) {
            for (int i = frame * 8; i < frame * 8 + 8; ++i)
                client.SetLong(std::string(prefix) + std::to_string(i), i);
            runtime.Step(kFrame_sec);
        }
    };
    ASSERT_NO_FATAL_FAILURE(testsupport::InTwoProcesses(writeKeys));
    // At most one write a frame in each process: while the other process holds the lock, the
    // values of the frames meanwhile go with one write once the writer has it (or the client's end).
    const int written = writes->Take();
    EXPECT_LE(written, 20);
    EXPECT_GE(written, 2);
    const json now = File();
    for (int i = 0; i < 80; ++i) {
        EXPECT_EQ(now.value("child." + std::to_string(i), -1), i);
        EXPECT_EQ(now.value("parent." + std::to_string(i), -1), i);
    }
}

TEST_F(MirrorWritesTest, AProcessThatDiesBeforeTheWriteLeavesTheLastWholeFile) {
    {
        Desktop::CloudSyncClient client;
        ASSERT_TRUE(client.Initialize());
        client.SetLong("player.gold", 5);  // no frames: written at once
    }
    const std::string before = e2e::ReadFile(file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Runtime runtime;
        Desktop::CloudSyncClient client;
        (void)client.Initialize();
        client.SetLong("player.gold", 6);
        client.SetString("player", std::string(100000, 'x'));
        ::raise(SIGKILL);  // dies within the frame: nothing ran its end
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(e2e::ReadFile(file), before);
    EXPECT_EQ(File()["player.gold"], 5);
}

}  // namespace
