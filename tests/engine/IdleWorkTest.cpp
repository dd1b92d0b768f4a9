// Work sliced to run between frames: every slice runs, in order, at least one a frame; a clip made
// in slices holds the same samples however it is made.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/IdleWork.h"
#include "engine/core/Platform.h"

namespace {

using std::chrono::microseconds;

TEST(IdleWorkTest, SlicesRunInOrderAtLeastOneARunAndUnfinishedOnesComeBack) {
    engine::IdleWork::Clear();
    std::string ran;
    int aLeft = 3;
    engine::IdleWork::Add([&] {
        ran += 'a';
        return --aLeft == 0;
    });
    engine::IdleWork::Add([&] {
        ran += 'b';
        return true;
    });
    // No time at all still moves the work by one slice.
    EXPECT_TRUE(engine::IdleWork::Run(microseconds(0)));
    EXPECT_EQ(ran, "a");
    EXPECT_TRUE(engine::IdleWork::Run(microseconds(0)));
    EXPECT_EQ(ran, "aa");
    // Time enough: the rest, the first job finished before the second starts.
    EXPECT_FALSE(engine::IdleWork::Run(std::chrono::seconds(5)));
    EXPECT_EQ(ran, "aaab");
    EXPECT_FALSE(engine::IdleWork::Pending());
    EXPECT_FALSE(engine::IdleWork::Run(std::chrono::seconds(5)));
    EXPECT_EQ(ran, "aaab");
}

TEST(IdleWorkTest, ASliceMayAddWork) {
    engine::IdleWork::Clear();
    std::string ran;
    engine::IdleWork::Add([&] {
        ran += 'a';
        engine::IdleWork::Add([&] {
            ran += 'c';
            return true;
        });
        return true;
    });
    engine::IdleWork::Add([&] {
        ran += 'b';
        return true;
    });
    EXPECT_FALSE(engine::IdleWork::Run(std::chrono::seconds(5)));
    EXPECT_EQ(ran, "abc");
}

// A clip of `frames` frames made in `slices` slices, each slice writing its share of a ramp.
std::shared_ptr<engine::AudioClip> Ramp(size_t frames, int slices, int* calls) {
    auto made = std::make_shared<std::vector<int16_t>>();
    auto done = std::make_shared<int>(0);
    return engine::AudioClip::Sliced("ramp", frames, [=]() -> std::optional<std::vector<int16_t>> {
        ++*calls;
        const size_t end = frames * 2 * static_cast<size_t>(++*done) / static_cast<size_t>(slices);
        while (made->size() < end) made->push_back(static_cast<int16_t>(made->size() % 30000));
        if (*done < slices) return std::nullopt;
        return *made;
    });
}

TEST(IdleWorkTest, ASlicedClipIsMadeWholeWhenItsSamplesAreRead) {
    int calls = 0;
    const auto clip = Ramp(1000, 4, &calls);
    EXPECT_FALSE(clip->Ready());
    EXPECT_EQ(calls, 0);
    const std::vector<int16_t>& pcm = clip->pcm();
    EXPECT_TRUE(clip->Ready());
    EXPECT_EQ(calls, 4);
    ASSERT_EQ(pcm.size(), 2000u);
    for (size_t i = 0; i < pcm.size(); ++i) ASSERT_EQ(pcm[i], static_cast<int16_t>(i % 30000)) << i;
}

TEST(IdleWorkTest, ASlicedClipPreparedInTheBackgroundIsMadeOffTheCaller) {
    engine::IdleWork::Clear();
    int calls = 0;
    const auto clip = Ramp(1000, 4, &calls);
    clip->PrepareInBackground();
    clip->PrepareInBackground();  // once
    if constexpr (engine::platform::kThreads) {
        // On a thread of its own.
        for (int i = 0; i < 2000 && !clip->Ready(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_FALSE(engine::IdleWork::Pending());
    } else {
        // Between frames, a slice at a time: nothing before the frames run it.
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(engine::IdleWork::Run(microseconds(0)));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(clip->Ready());
        EXPECT_FALSE(engine::IdleWork::Run(std::chrono::seconds(5)));
    }
    EXPECT_TRUE(clip->Ready());
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(clip->pcm().size(), 2000u);
    EXPECT_EQ(clip->pcm()[1999], static_cast<int16_t>(1999));
}

TEST(IdleWorkTest, AClipLetGoWhileItsSlicesWaitIsDroppedFromTheWork) {
    engine::IdleWork::Clear();
    if constexpr (engine::platform::kThreads) GTEST_SKIP() << "made on a thread here, not between frames";
    int calls = 0;
    {
        const auto clip = Ramp(1000, 4, &calls);
        clip->PrepareInBackground();
    }
    EXPECT_FALSE(engine::IdleWork::Run(std::chrono::seconds(5)));
    EXPECT_EQ(calls, 0);
}

}  // namespace
