#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "torello");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, ReadsEveryOption) {
    const CommandLine c = Parse({"--data-dir", "/tmp/t", "--headless", "--fixed-dt", "0.016666", "--seed", "7",
                                 "--script", "s.txt", "--seconds", "600", "--autoplay", "--log", "l.txt"});
    ASSERT_TRUE(c.ok) << c.error;
    EXPECT_EQ(c.options.dataDir, "/tmp/t");
    EXPECT_TRUE(c.options.headless);
    EXPECT_DOUBLE_EQ(c.options.fixedDt_sec, 0.016666);
    EXPECT_EQ(c.options.seed, 7u);
    EXPECT_EQ(c.options.scriptFile, "s.txt");
    EXPECT_DOUBLE_EQ(c.options.seconds, 600.0);
    EXPECT_TRUE(c.options.autoplay);
    EXPECT_EQ(c.options.logFile, "l.txt");
}

TEST(CommandLine, RefusesBadValues) {
    for (auto args : std::vector<std::vector<const char*>>{
             {"--fixed-dt", "abc"}, {"--fixed-dt", "0"}, {"--seed", "-3"}, {"--seconds"}, {"--bogus"}}) {
        const CommandLine c = Parse(args);
        EXPECT_FALSE(c.ok) << args[0];
        EXPECT_FALSE(c.error.empty());
    }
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
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(Time::FrameCount(), 10);
}

}  // namespace
