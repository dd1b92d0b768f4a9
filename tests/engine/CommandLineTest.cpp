/*
 * Checks command-line reading at two levels. The fixture tests call the parser in-process and
 * compare the parsed options or the error text; what they accept depends on the current
 * AppIdentity, shared state that the fixture sets before each test and restores after it. The
 * GameCommandLine tests instead start the built game through a shell and judge it by its exit
 * code, its printed text or the folder it leaves behind. A last test drives an Application
 * directly and counts the frames of a fixed-step run.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/AppIdentity.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// The command line read as the game reads it: with its own --autoplay switch.
class CommandLineTest : public ::testing::Test {
  protected:
    // Starts from the saved identity and changes only the name and the switches, so the other
    // fields keep the values they had. A test that sets its own identity builds on this one.
    void SetUp() override {
        AppIdentity id = saved_;
        id.name = "torello";
        id.flags = {"autoplay"};
        SetAppIdentity(id);
    }
    // Without this, a test that swaps in other switches or a usage text would leave them to
    // whatever runs next in the same process.
    void TearDown() override { SetAppIdentity(saved_); }

    // Puts a program name in front, because the parser takes argc and argv in the form main gets
    // them, with the first word not an option. Parse({}) is therefore a command line of one word,
    // not an empty one.
    static CommandLine Parse(std::vector<const char*> args) {
        args.insert(args.begin(), "torello");
        return ParseCommandLine(static_cast<int>(args.size()), args.data());
    }

    // Initialized when the fixture object is built, before SetUp runs, so it holds the identity
    // from before the test touched it. GoogleTest builds a new fixture object for each test.
    const AppIdentity saved_ = CurrentAppIdentity();
};

TEST_F(CommandLineTest, ReadsEveryOption) {
    const CommandLine c =
        Parse({"--data-dir", "/tmp/t", "--headless", "--fixed-dt", "0.016666", "--seed", "7", "--script",
               "s.txt", "--seconds", "600", "--autoplay", "--log", "l.txt"});
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.options.dataDir, "/tmp/t");
    EXPECT_TRUE(c.options.headless);
    EXPECT_DOUBLE_EQ(c.options.fixedDt_sec, 0.016666);
    EXPECT_EQ(c.options.seed, 7u);
    EXPECT_EQ(c.options.scriptFile, "s.txt");
    EXPECT_DOUBLE_EQ(c.options.seconds, 600.0);
    EXPECT_TRUE(c.options.Flag("autoplay"));
    EXPECT_EQ(c.options.logFile, "l.txt");
}

TEST_F(CommandLineTest, RefusesBadValues) {
    // A word that is no number, a zero step, a negative seed, an option at the end with its value
    // left out, and an unknown name. Each list has at least one word, which the args[0] below
    // relies on.
    for (auto args : std::vector<std::vector<const char*>>{
             {"--fixed-dt", "abc"}, {"--fixed-dt", "0"}, {"--seed", "-3"}, {"--seconds"}, {"--bogus"}}) {
        const CommandLine c = Parse(args);
        EXPECT_FALSE(c.ok) << args[0];
        EXPECT_FALSE(c.error.empty());
    }
}

// Values that parse as numbers or names but make no sense for a run: each is refused with the
// option and the value in the message (a frozen clock, a run that never ends, a seed cut short, the
// real data folder used instead of the one asked for).
TEST_F(CommandLineTest, RefusesSenselessValues) {
    // The message is a part that the error must contain, not the whole of it, so a case can check
    // just the quoted value.
    struct Case {
        std::vector<const char*> args;
        const char* message;
    };
    // The seed 18446744073709551616 is 2^64, one more than 64 bits can hold, and 1e400 is beyond
    // the range of a double. The steps 1e-300 and 0.00009 are positive but under the floor of
    // 0.0001, so they get a different message from nan and inf.
    const std::vector<Case> cases = {
        {{"--fixed-dt", "nan"}, "--fixed-dt needs seconds between 0 and 1, not 'nan'"},
        {{"--fixed-dt", "-nan"}, "--fixed-dt needs seconds between 0 and 1, not '-nan'"},
        {{"--fixed-dt", "inf"}, "--fixed-dt needs seconds between 0 and 1, not 'inf'"},
        {{"--fixed-dt", "1e-300"}, "--fixed-dt needs at least 0.0001 seconds, not '1e-300'"},
        {{"--fixed-dt", "0.00009"}, "--fixed-dt needs at least 0.0001 seconds, not '0.00009'"},
        {{"--seconds", "nan"}, "not 'nan'"},
        {{"--seconds", "inf"}, "not 'inf'"},
        {{"--seconds", "0"}, "--seconds needs a positive number of seconds up to a year, not '0'"},
        {{"--seconds", "1e400"}, "not '1e400'"},
        {{"--seconds", " 5"}, "not ' 5'"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--seed", "99999999999999999999999999"}, "not '99999999999999999999999999'"},
        {{"--seed", "+7"}, "not '+7'"},
        {{"--seed", " 7"}, "not ' 7'"},
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty name"},
        {{"--script", ""}, "--script needs a file, not an empty name"},
        {{"--log", ""}, "--log needs a file, not an empty name"},
        {{"--bad\x01"}, "unknown option"},
    };
    for (const Case& c : cases) {
        const CommandLine r = Parse(c.args);
        // The last case has no second word, hence the size check before args[1] is printed.
        EXPECT_FALSE(r.ok) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
    // The edges that do make sense stay accepted.
    EXPECT_TRUE(Parse({"--seed", "18446744073709551615"}).ok);
    // One second is the largest step and is itself allowed. A run shorter than its step, 0.001
    // against 1, is accepted too.
    EXPECT_TRUE(Parse({"--seconds", "0.001", "--fixed-dt", "1"}).ok);
    EXPECT_TRUE(Parse({"--fixed-dt", "0.0001"}).ok);
}

TEST_F(CommandLineTest, OnlyTheProgramsOwnSwitchesAreKnown) {
    EXPECT_FALSE(Parse({}).options.Flag("autoplay"));
    // The fixture's identity lists only autoplay, so demo is unknown here and becomes known after
    // the identity changes below. The parser goes by the identity in force at the time of the
    // call.
    EXPECT_FALSE(Parse({"--demo"}).ok);
    EXPECT_FALSE(Parse({"autoplay"}).ok);
    AppIdentity id = CurrentAppIdentity();
    // Replaces the list instead of adding to it, which is why --autoplay is refused at the end of
    // this test.
    id.flags = {"demo"};
    SetAppIdentity(id);
    const CommandLine c = Parse({"--demo"});
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_TRUE(c.options.Flag("demo"));
    EXPECT_FALSE(c.options.Flag("autoplay"));
    EXPECT_FALSE(Parse({"--autoplay"}).ok);
}

// A switch may carry a value (--autoplay=casual); the plain switch has none, and a name that only
// starts like a switch is not one.
TEST_F(CommandLineTest, ASwitchCanCarryAValue) {
    const CommandLine valued = Parse({"--autoplay=casual", "--seed", "3"});
    ASSERT_TRUE(valued.ok) << valued.error;
    EXPECT_TRUE(valued.options.Flag("autoplay"));
    EXPECT_EQ(valued.options.Value("autoplay"), "casual");
    EXPECT_EQ(valued.options.seed, 3u);
    const CommandLine plain = Parse({"--autoplay"});
    ASSERT_TRUE(plain.ok);
    EXPECT_TRUE(plain.options.Flag("autoplay"));
    // Looks in the map itself, since Value gives an empty string both for an absent name and for
    // an empty value. The count tells them apart: 0 for --autoplay, 1 for --autoplay=.
    EXPECT_EQ(plain.options.values.count("autoplay"), 0u);
    const CommandLine empty = Parse({"--autoplay="});
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(empty.options.values.count("autoplay"), 1u);
    EXPECT_EQ(empty.options.Value("autoplay"), "");
    EXPECT_FALSE(Parse({"--autoplayer=casual"}).ok);
    EXPECT_FALSE(Parse({"--autoplay-casual"}).ok);
    EXPECT_FALSE(Parse({"--seed=3"}).ok);  // the engine's own options take their value apart
}

TEST_F(CommandLineTest, TheProgramsValuedOptionsTakeTheNextWordOrWhatFollowsTheEqualsSign) {
    AppIdentity id = CurrentAppIdentity();
    // The flags set by SetUp stay in this copy, so --autoplay can follow the valued option below
    // and shows that only one word was taken as its value.
    id.valueOptions = {"cloud-dir"};
    SetAppIdentity(id);
    CommandLine c = Parse({"--cloud-dir", "/tmp/c", "--autoplay"});
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.options.Value("cloud-dir"), "/tmp/c");
    EXPECT_TRUE(c.options.Flag("autoplay"));
    c = Parse({"--cloud-dir=/tmp/d e"});
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.options.Value("cloud-dir"), "/tmp/d e");
    EXPECT_EQ(Parse({}).options.Value("cloud-dir"), "");
    struct Bad {
        std::vector<const char*> args;
        const char* error;
    };
    for (const Bad& bad : {Bad{{"--cloud-dir"}, "--cloud-dir needs a value"},
                           Bad{{"--cloud-dir="}, "--cloud-dir needs a value"},
                           Bad{{"--cloud-dirt", "x"}, "unknown option '--cloud-dirt'"}}) {
        c = Parse(bad.args);
        EXPECT_FALSE(c.ok) << bad.args[0];
        EXPECT_EQ(c.error, bad.error);
    }
}

TEST_F(CommandLineTest, UsageIsTheProgramsOrMadeFromTheOptions) {
    AppIdentity id = CurrentAppIdentity();
    id.name = "mygame";
    id.flags = {"demo"};
    SetAppIdentity(id);
    EXPECT_EQ(CommandLineUsage(),
              "usage: mygame [--data-dir DIR] [--headless] [--fixed-dt S] [--seed N] [--script FILE]\n"
              "              [--seconds S] [--log FILE] [--demo]\n");
    id.usage = "usage: mygame whatever\n";
    SetAppIdentity(id);
    EXPECT_EQ(CommandLineUsage(), "usage: mygame whatever\n");
}

// The game's own program: what its player sees of the command line.
struct GameRun {
    // Stays -1 when the program could not be started, and is also -1 when it did not exit
    // normally, so neither can pass for a real exit code.
    int exitCode = -1;
    std::string out;
};

// Both strings become shell text: env is a NAME=value assignment placed before the program, and
// args may hold redirections. Only standard output is captured, so a test that wants the error
// stream as well adds 2>&1.
GameRun RunGame(const std::string& args, const std::string& env = {}) {
    GameRun r;
    std::array<char, 256> buf{};
    FILE* p = popen((env + " " + std::string(TORELLO_EXE) + " " + args).c_str(), "r");
    if (!p) return r;
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Called after the read loop has met the end of the output. It waits for the child and returns
    // a wait status, from which the exit code must still be extracted.
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

constexpr const char* kGameUsage =
    "usage: torello [--data-dir DIR] [--headless] [--fixed-dt S] [--seed N] [--script FILE]\n"
    "               [--seconds S] [--autoplay[=PROFILE]] [--log FILE] [--cloud-dir DIR]\n"
    "               [--replay FILE]\n"
    "  --autoplay=PROFILE  the autoplayer's skill: default, new, casual or strong\n"
    "  --replay FILE       plays a recorded game and checks its end: exit 0 when it ends as\n"
    "                      recorded, 3 when it differs, 2 when the file is refused\n";

TEST(GameCommandLine, HelpPrintsTheUsage) {
    const GameRun r = RunGame("--help");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kGameUsage);
}

TEST(GameCommandLine, ABadOptionIsNamedBeforeTheUsage) {
    const GameRun r = RunGame("--bogus 2>&1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, std::string("torello: unknown option '--bogus'\n") + kGameUsage);
}

TEST(GameCommandLine, AnUnknownAutoplayProfileIsNamedBeforeTheUsage) {
    const GameRun r = RunGame("--headless --autoplay=expert --seconds 1 2>&1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(
        r.out,
        std::string("torello: --autoplay needs a profile (default, new, casual or strong), not 'expert'\n") +
            kGameUsage);
}

TEST(GameCommandLine, ARunOfNoSecondsIsRefusedWithCodeTwo) {
    const GameRun r = RunGame("--headless --seconds 0 2>&1");
    EXPECT_EQ(r.exitCode, 2);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // output begins with the message.
    EXPECT_EQ(r.out.rfind("torello: --seconds needs a positive number", 0), 0u) << r.out;
}

TEST(GameCommandLine, AMissingAssetsFolderStopsTheStartWithCodeOne) {
    testsupport::TempDir data;
    const GameRun r = RunGame("--headless --fixed-dt 0.05 --seconds 5 --data-dir " + data.Path() + " 2>&1",
                              "TORELLO_ASSETS=" + data.Path() + "/no-such-assets");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("The assets folder " + data.Path() + "/no-such-assets is missing"),
              std::string::npos)
        << r.out;
}

TEST(GameCommandLine, DataLivesInTheGamesFolder) {
    testsupport::TempDir xdg;
    // No --data-dir is given, so the folder comes from the game's own default under XDG_DATA_HOME.
    const GameRun r =
        RunGame("--headless --fixed-dt 0.05 --seconds 0.2 > /dev/null 2>&1", "XDG_DATA_HOME=" + xdg.Path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_directory(xdg / "torello"));
}

TEST(Application, FixedStepRunEndsAfterItsSeconds) {
    AppOptions o;
    o.headless = true;
    o.fixedDt_sec = 0.1;
    o.seconds = 1.0;
    Application app(o);
    int frames = 0;
    app.betweenFrames.Subscribe([&] { ++frames; });
    EXPECT_EQ(app.Run(nullptr), 0);
    // A run of 1.0 seconds in steps of 0.1 is 10 frames, with no extra one from adding up rounded
    // steps.
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(Time::FrameCount(), 10);
}

}  // namespace
