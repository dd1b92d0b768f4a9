// Work beside the frame loop runs on threads the Runtime owns: none is detached, and when the
// Runtime goes every one of them has ended.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/Workers.h"

namespace {

TEST(Workers, TheRuntimeJoinsWorkStillRunningWhenItGoes) {
    auto finished = std::make_shared<std::atomic<int>>(0);
    auto release = std::make_shared<std::atomic<bool>>(false);
    {
        engine::Runtime rt;
        for (int i = 0; i < 3; ++i) {
            engine::Workers::Start([finished, release] {
                while (!release->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++*finished;
            });
        }
        EXPECT_EQ(rt.Systems().Get<engine::Workers>().Running(), 3u);
        EXPECT_EQ(finished->load(), 0);  // the caller did not wait for them
        release->store(true);
    }
    EXPECT_EQ(finished->load(), 3);
}

TEST(Workers, WithoutARuntimeTheWorkRunsOnTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    engine::Workers::Start([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, caller);
}

}  // namespace
