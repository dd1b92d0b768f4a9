// The application's pause: leaving the window and coming back reach every component once per
// change, in creation order, after the frame's input; while away the game clock stands still.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Probes and the input subscription write to this one list, so its order is the order of calls
// across objects. It outlives a test, which is why SetUp empties it.
std::vector<std::string> g_log;

class PauseProbe : public Component {
  public:
    std::string tag;
    int waits = 0;

    // Never ends by itself. It adds one to `waits` for each half second of waiting that completes,
    // so the count tells how much time the timed waits have seen pass.
    Routine Count() {
        for (;;) {
            co_await WaitSeconds{0.5f};
            ++waits;
        }
    }

  protected:
    void Update() override { g_log.push_back(tag + ".Update"); }
    void OnApplicationPause(bool paused) override { g_log.push_back(tag + (paused ? ".away" : ".back")); }
};

class ApplicationPauseTest : public ::testing::Test {
  protected:
    Runtime rt;
    // Gives each probe a game object of its own. The order of the Make calls is the creation order
    // that the expected logs spell out.
    PauseProbe* Make(const std::string& tag) {
        auto* p = GameObject::Create(tag)->AddComponent<PauseProbe>();
        p->tag = tag;
        return p;
    }
    void SetUp() override { g_log.clear(); }
};

TEST_F(ApplicationPauseTest, DeliveredOncePerChangeInCreationOrderAfterInput) {
    Make("a");
    Make("b");
    rt.inputPhase.Subscribe([] { g_log.push_back("input"); });
    // A first frame before the pause, with its entries dropped, so the comparison below holds just
    // the frame that sees the change.
    rt.Step(0.016);
    g_log.clear();

    // The call itself logs nothing. The next Step delivers the change, between the input phase and
    // the first Update.
    rt.SetApplicationPaused(true);
    rt.SetApplicationPaused(true);  // the same state again is no change
    rt.Step(0.016);
    EXPECT_EQ(g_log, (std::vector<std::string>{"input", "a.away", "b.away", "a.Update", "b.Update"}));
    EXPECT_TRUE(rt.ApplicationPaused());
    g_log.clear();
    // A further frame in the same state tells nobody again, and Update keeps running while the
    // application is away.
    rt.Step(0.016);
    EXPECT_EQ(g_log, (std::vector<std::string>{"input", "a.Update", "b.Update"}));

    // Away and back between two frames: nothing changed by the time the frame looks.
    g_log.clear();
    rt.SetApplicationPaused(false);
    rt.SetApplicationPaused(true);
    rt.Step(0.016);
    EXPECT_EQ(g_log, (std::vector<std::string>{"input", "a.Update", "b.Update"}));

    g_log.clear();
    rt.SetApplicationPaused(false);
    rt.Step(0.016);
    EXPECT_EQ(g_log, (std::vector<std::string>{"input", "a.back", "b.back", "a.Update", "b.Update"}));
    EXPECT_FALSE(rt.ApplicationPaused());
}

TEST_F(ApplicationPauseTest, InactiveAndDisabledComponentsAreNotTold) {
    PauseProbe* off = Make("off");
    // Two ways to be left out: a disabled component on an active object, and an enabled component
    // on an inactive one. Both miss Update as well, so the log holds entries of "on" alone.
    off->SetEnabled(false);
    PauseProbe* hidden = Make("hidden");
    hidden->gameObject().SetActive(false);
    Make("on");
    rt.Step(0.016);
    g_log.clear();
    rt.SetApplicationPaused(true);
    rt.Step(0.016);
    EXPECT_EQ(g_log, (std::vector<std::string>{"on.away", "on.Update"}));
}

TEST_F(ApplicationPauseTest, TheGameClockAndTimedWaitsStandWhileAway) {
    PauseProbe* p = Make("p");
    p->StartRoutine(p->Count());
    // Sixty frames of 1/60 s make one second, which is two waits of 0.5 s.
    for (int i = 0; i < 60; ++i) rt.Step(1.0 / 60.0);
    EXPECT_EQ(p->waits, 2);
    const double game = Time::GameTime();
    const double real = Time::RealTime();

    rt.SetApplicationPaused(true);
    rt.Step(1.0 / 60.0);  // this frame's clocks moved before the pause was seen
    const double awayAt = Time::GameTime();
    EXPECT_NEAR(awayAt, game + 1.0 / 60.0, 1e-9);
    for (int i = 0; i < 600; ++i) rt.Step(1.0 / 60.0);
    // Compared exactly, not nearly: a standing clock adds nothing at all, however many frames run.
    EXPECT_EQ(Time::GameTime(), awayAt);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f);
    // 601 frames: the one that saw the pause and the 600 after it.
    EXPECT_NEAR(Time::RealTime(), real + 601.0 / 60.0, 1e-6) << "real time runs on";
    EXPECT_EQ(p->waits, 2) << "no half-second wait ended in ten seconds away";

    rt.SetApplicationPaused(false);
    rt.Step(1.0 / 60.0);  // the return is seen after this frame's clocks
    EXPECT_EQ(Time::GameTime(), awayAt);
    for (int i = 0; i < 60; ++i) rt.Step(1.0 / 60.0);
    EXPECT_NEAR(Time::GameTime(), awayAt + 1.0, 1e-9);
    // Game time has moved 60 + 1 + 60 = 121 frames in all. Waits of 30 frames end at frames 30,
    // 60, 90 and 120, so the fourth is done with one frame to spare.
    EXPECT_EQ(p->waits, 4);
}

// The tutorial's pages and the menus' blinking keys are animators, some on the unscaled clock.
TEST_F(ApplicationPauseTest, AnimatorsOnEitherClockStandWhileAway) {
    Animator* animators[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* a = GameObject::Create("Anim")->AddComponent<Animator>();
        a->unscaledTime = i == 1;
        // The clip lasts 10 s and the test plays about one second of it, so the times compared
        // below never come near its end.
        a->AddClip(std::make_shared<AnimationClip>("page", 10.0f, true));
        a->AddState("page", "page");
        animators[i] = a;
    }
    for (int i = 0; i < 30; ++i) rt.Step(1.0 / 60.0);
    rt.SetApplicationPaused(true);
    rt.Step(1.0 / 60.0);
    // Read after the frame that saw the pause, because that frame still moved the clocks. A
    // reading taken before it would differ by 1/60 s.
    const float at[2] = {animators[0]->time(), animators[1]->time()};
    EXPECT_GT(at[0], 0.0f);
    for (int i = 0; i < 120; ++i) rt.Step(1.0 / 60.0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(animators[i]->time(), at[i]) << (i == 1 ? "unscaled" : "scaled");
    rt.SetApplicationPaused(false);
    // The first of the 31 frames sees the return while the clocks still stand, and the other 30
    // add the 0.5 s expected below.
    for (int i = 0; i < 31; ++i) rt.Step(1.0 / 60.0);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(animators[i]->time(), at[i] + 0.5f, 1e-3f);
}

}  // namespace
