// The Runtime owns the engine's state: subsystems start in the order first asked for, shut down
// and go in the reverse order after the scenes, and a new Runtime starts with none of the last's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Subsystems.h"

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

template <int N>
struct Numbered : engine::Subsystem {
    int value = 0;
    Numbered() { Journal().push_back("start " + std::to_string(N)); }
    ~Numbered() override { Journal().push_back("destroy " + std::to_string(N)); }
    void Shutdown() override {
        // Every subsystem is still there while they shut down.
        EXPECT_NE(engine::Subsystems::Find<Numbered<1>>(), nullptr);
        Journal().push_back("shutdown " + std::to_string(N));
    }
};

TEST(Subsystems, StartInOrderAndGoInReverse) {
    Journal().clear();
    {
        engine::Runtime rt;
        EXPECT_EQ(engine::Subsystems::Find<Numbered<1>>(), nullptr);
        engine::Subsystems::Current<Numbered<1>>()->value = 7;
        rt.Systems().Get<Numbered<2>>();
        rt.Systems().Install<Numbered<3>>();
        EXPECT_EQ(rt.Systems().Get<Numbered<1>>().value, 7);  // asked again: the same one
        EXPECT_EQ(rt.Systems().Count(), 3u);
    }
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"start 1", "start 2", "start 3", "shutdown 3", "shutdown 2",
                                        "shutdown 1", "destroy 3", "destroy 2", "destroy 1"}));
    EXPECT_EQ(engine::Subsystems::Current<Numbered<1>>(), nullptr);  // no Runtime, no state
}

TEST(Subsystems, ANewRuntimeStartsFresh) {
    {
        engine::Runtime first;
        engine::Subsystems::Current<Numbered<1>>()->value = 5;
    }
    engine::Runtime second;
    EXPECT_EQ(engine::Subsystems::Current<Numbered<1>>()->value, 0);
}

}  // namespace
