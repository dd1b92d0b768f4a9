/*
 * Loads short scripts into ScriptPlayer and, where they are run, calls Tick from the application's
 * betweenFrames, so commands take effect between two frames. Load checks the text up front and
 * names the bad line; a command that fails only when reached ends the run, and Run returns its
 * code. Calls find components by the names registered with Automation, while pointer, key and file
 * commands go out through ScriptHooks, where lambdas record or refuse them.
 */
#include "engine/app/ScriptPlayer.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/Automation.h"
#include "engine/core/GameObject.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Records what the script called: a count, so a command run twice shows, and the last argument,
// starting at -1, which the script never passes.
class Menu : public Component {
  public:
    int easy = 0;
    int lastDifficulty = -1;
    void OnClickEasy() { ++easy; }
    void SetDifficulty(int d) { lastDifficulty = d; }
};

// Time moves 0.1 s a frame whatever the machine's speed, so waits come out as exact frame counts.
// The tests that call Run pass more seconds than they expect to use, so it is the script that ends
// the run.
AppOptions FixedStep(double seconds) {
    AppOptions o;
    o.headless = true;
    o.fixedDt_sec = 0.1;
    o.seconds = seconds;
    return o;
}

TEST(ScriptPlayer, RunsCommandsBetweenFramesWithWaits) {
    Application app(FixedStep(10));
    Automation::Register<Menu>("Menu", "OnClickEasy", &Menu::OnClickEasy);
    Automation::Register<Menu>("Menu", "SetDifficulty", &Menu::SetDifficulty);
    std::vector<std::string> events;
    ScriptHooks hooks;
    // Flattens each action to text such as "0@360,640", the action's number and whole coordinates,
    // so the order of pointer and key events can be compared as one list.
    hooks.pointer = [&](PointerAction a, float x, float y) {
        events.push_back(std::to_string(static_cast<int>(a)) + "@" + std::to_string(static_cast<int>(x)) +
                         "," + std::to_string(static_cast<int>(y)));
    };
    hooks.key = [&](const std::string& k) {
        events.push_back("key " + k);
        return k == "back";
    };
    ScriptPlayer player(app, hooks);
    std::string error;
    ASSERT_TRUE(
        player.Load("# a comment\n\ncall Menu.OnClickEasy\nwait 0.5\ntap 360 640\ncall Menu.SetDifficulty 3\n"
                    "key back\nquit\n",
                    error))
        << error;
    Menu* menu = nullptr;
    int64_t tapFrame = 0;
    app.betweenFrames.Subscribe([&] {
        // Made before the first Tick, so that the script's first call already finds a Menu.
        if (!menu) menu = GameObject::Create("menu")->AddComponent<Menu>();
        const size_t before = events.size();
        player.Tick();
        // The menu calls add nothing to events, so the first growth is the tap; 0 stands for not
        // seen yet.
        if (events.size() > before && tapFrame == 0) tapFrame = Time::FrameCount();
    });
    EXPECT_EQ(app.Run(nullptr), 0);
    EXPECT_EQ(menu->easy, 1);
    EXPECT_EQ(menu->lastDifficulty, 3);
    // One tap arrives as two pointer actions at the same place, 0 and then 2, both ahead of the
    // key that follows it in the script.
    EXPECT_EQ(events, (std::vector<std::string>{"0@360,640", "2@360,640", "key back"}));
    EXPECT_EQ(tapFrame, 5);  // 0.5 s of 0.1 s frames after the wait began
    // The registrations are reached through static calls, not through this app, so they are
    // removed by hand.
    Automation::Clear();
}

TEST(ScriptPlayer, BadLinesAreNamedByNumber) {
    Application app(FixedStep(1));
    // No hooks are needed, as nothing here gets past Load.
    ScriptPlayer player(app, {});
    std::string error;
    EXPECT_FALSE(player.Load("wait 1\nfly away\n", error));
    EXPECT_EQ(error, "script line 2: unknown command 'fly'");
    EXPECT_FALSE(player.Load("tap 10\n", error));
    EXPECT_EQ(error, "script line 1: tap needs X Y");
    // The target has to be a component and a method joined by a dot.
    EXPECT_FALSE(player.Load("call NoDot\n", error));
}

// An editor's byte-order mark before the first line is skipped; one anywhere else is no verb.
TEST(ScriptPlayer, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    Application app(FixedStep(1));
    ScriptPlayer player(app, {});
    std::string error;
    // The escape \xBF ends here only because w is no hex digit. With call or dump straight after
    // it, the c or d would be read as part of the escape, and the literal would have to be split.
    EXPECT_TRUE(player.Load("\xEF\xBB\xBFwait 1\nquit\n", error)) << error;
    EXPECT_FALSE(player.Load("wait 1\n\xEF\xBB\xBFquit\n", error));
    EXPECT_NE(error.find("script line 2"), std::string::npos) << error;
}

// --script names a regular file: a folder does not run as an empty script, a pipe does not hold
// the start, and the reason is in the error.
TEST(ScriptPlayer, AScriptThatIsNoRegularFileIsRefused) {
    testsupport::TempDir dir;
    // Opening a pipe for reading blocks until someone writes, and nobody does here, so LoadFile
    // has to find out the type without waiting on it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    Application app(FixedStep(1));
    ScriptPlayer player(app, {});
    std::string error;
    EXPECT_FALSE(player.LoadFile(dir.Path(), error));
    EXPECT_NE(error.find("is not a regular file (a folder)"), std::string::npos) << error;
    EXPECT_FALSE(player.LoadFile(dir / "pipe", error));
    EXPECT_NE(error.find("is not a regular file (a pipe)"), std::string::npos) << error;
    dir.Write("script.txt", "\xEF\xBB\xBFwait 0.1\nquit\n");
    EXPECT_TRUE(player.LoadFile(dir / "script.txt", error)) << error;
}

TEST(ScriptPlayer, FailingCommandEndsTheRunWithCodeTwo) {
    Application app(FixedStep(5));
    ScriptPlayer player(app, {});
    std::string error;
    // The unknown target passes Load and fails only when its turn comes.
    ASSERT_TRUE(player.Load("wait 0.2\ncall Nobody.Nothing\nwait 3\n", error));
    app.betweenFrames.Subscribe([&] { player.Tick(); });
    EXPECT_EQ(app.Run(nullptr), 2);
    // The call fails about 0.2 s in; had the script gone on, the wait of 3 would have taken it
    // past 1.0.
    EXPECT_LT(Time::RealTime(), 1.0);
}

// Waits that would freeze or skip the run, and words with a NUL byte inside: refused at loading,
// with the word shown whole in the message.
TEST(ScriptPlayer, SenselessWaitsAndNulBytesAreRefusedAtLoading) {
    Application app(FixedStep(1));
    ScriptPlayer player(app, {});
    struct Case {
        std::string script;
        // A part the error has to contain, not necessarily all of it.
        std::string message;
    };
    // The scripts with a NUL give their length, since a string built from the bare literal would
    // stop at the NUL: "wait 1\0x\n" is 9 bytes. 1e39 is finite as a double but too large for a
    // float.
    const std::vector<Case> cases = {
        {"wait nan\n", "script line 1: wait needs seconds from 0 to 86400, not 'nan'"},
        {"wait 1\nwait 1e39\n", "script line 2: wait needs seconds from 0 to 86400, not '1e39'"},
        {"wait inf\n", "not 'inf'"},
        {"wait 100000\n", "not '100000'"},
        {"wait -1\n", "not '-1'"},
        {std::string("wait 1\0x\n", 9), "not '1\\x00x'"},
        {std::string("fl\0y\n", 5), "unknown command 'fl\\x00y'"},
        {std::string("call A.B 3\0\n", 12), "call's argument must be a whole number"},
        {std::string("dump a\0b\n", 9), "dump needs a name without NUL bytes, not 'a\\x00b'"},
    };
    for (const Case& c : cases) {
        // New for each case, so a message left from the one before cannot match.
        std::string error;
        EXPECT_FALSE(player.Load(c.script, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    // Both ends of the allowed range are accepted.
    EXPECT_TRUE(player.Load("wait 0\nwait 86400\n", error)) << error;
}

TEST(ScriptPlayer, AFileThatCouldNotBeWrittenEndsTheRunWithCodeOne) {
    for (const char* verb : {"screenshot", "dump"}) {
        Application app(FixedStep(5));
        ScriptHooks hooks;
        // Returning false is how a hook reports a failed write; the path in the script is never
        // touched.
        hooks.screenshot = [](const std::string&) { return false; };
        hooks.dump = [](const std::string&) { return false; };
        ScriptPlayer player(app, hooks);
        std::string error;
        ASSERT_TRUE(player.Load(std::string(verb) + " /full/disk/x\nwait 3\n", error)) << error;
        app.betweenFrames.Subscribe([&] { player.Tick(); });
        // Code 1 sets a failed write apart from the 2 that a failing call gives.
        EXPECT_EQ(app.Run(nullptr), 1) << verb;
        EXPECT_LT(Time::RealTime(), 1.0);
    }
}

}  // namespace
