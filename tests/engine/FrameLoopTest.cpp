// The frame contract every other part relies on: hook order, routine timing, destruction and
// scene loads, driven by a hand-stepped clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {

// Shared by the hooks of Probe and Switcher, which append "tag.Hook" in call order. A test clears
// it halfway when it wants to compare just the calls that follow.
std::vector<std::string> g_trace;

class Probe : public Component {
  public:
    // On an active object AddComponent runs Awake and OnEnable before it returns, so a tag set on
    // the returned pointer comes too late for those two entries and they read "p".
    std::string tag = "p";

  protected:
    void Awake() override { g_trace.push_back(tag + ".Awake"); }
    void OnEnable() override { g_trace.push_back(tag + ".OnEnable"); }
    void Start() override { g_trace.push_back(tag + ".Start"); }
    void Update() override { g_trace.push_back(tag + ".Update"); }
    void OnDisable() override { g_trace.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_trace.push_back(tag + ".OnDestroy"); }
};

// Routines with counters that the tests read from outside, to tell how far a body has run and in
// which frame.
class Waiter : public Component {
  public:
    std::vector<int64_t> resumedFrames;
    // Counted by both WaitHalfSecond and Forever, so a test that starts several routines on one
    // Waiter sees their sum.
    int steps = 0;

    // steps is 1 while the wait is pending and 2 once the body has gone past it.
    Routine WaitHalfSecond() {
        ++steps;
        co_await WaitSeconds{0.5f};
        resumedFrames.push_back(Time::FrameCount());
        ++steps;
    }

    // Counts before it suspends: starting it makes steps 1, and each frame it is resumed in adds
    // one more. It has no end of its own, so only a stop from outside removes it.
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }

    // The log belongs to the caller and is written after the wait as well, so it must outlive the
    // routine.
    Routine Child(std::vector<std::string>* log) {
        log->push_back("child begins");
        co_await WaitSeconds{0.2f};
        log->push_back("child ends");
    }

    // Awaiting Child runs it at once up to its own wait. The last entry is written only after
    // Child has finished.
    Routine Parent(std::vector<std::string>* log) {
        log->push_back("parent begins");
        co_await Child(log);
        log->push_back("parent continues");
    }
};

class FrameLoop : public testing::Test {
  protected:
    void SetUp() override { g_trace.clear(); }
    // googletest builds a new fixture for each test, so each one has its own Runtime and counts
    // frames from its beginning.
    Runtime rt;
};

TEST_F(FrameLoop, HooksRunInFrameOrder) {
    GameObject* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    p->tag = "a";
    EXPECT_EQ(g_trace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));  // tag set after Awake
    g_trace.clear();
    rt.Step(0.1);
    rt.Step(0.1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
    g_trace.clear();
    // The trace from here covers two frames. The first adds no Update, because the object is
    // inactive. Switching it back on gives OnEnable but no second Awake or Start. The frame in
    // which Destroy was asked still runs Update, and OnDisable and OnDestroy close it.
    go->SetActive(false);
    rt.Step(0.1);
    go->SetActive(true);
    GameObject::Destroy(go);
    EXPECT_TRUE(go->IsAlive());  // still there until the end of the frame
    rt.Step(0.1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.OnDisable",
                                                 "a.OnDestroy"}));
}

TEST_F(FrameLoop, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    // The parent must be off before the child is made. The child's own switch is never touched,
    // yet it counts as inactive through its parent, so adding the Probe runs no hook.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>();
    EXPECT_TRUE(g_trace.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    // Waking goes down the tree inside this call: both hooks are in the trace without a Step.
    parent->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(FrameLoop, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        GameObject* made = nullptr;
        void Update() override {
            // Makes one object only. Without this check the second frame would create another and
            // put its Awake and OnEnable into the compared trace.
            if (!made) {
                made = GameObject::Create("late");
                made->AddComponent<Probe>()->tag = "late";
            }
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    // Here the Spawner makes the Probe during Update. Had the Probe started in this same frame,
    // the next one would show late.Update alone, without late.Start.
    rt.Step(0.1);
    g_trace.clear();
    rt.Step(0.1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(FrameLoop, FirstStepRunsInsideTheCaller) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    // StartRoutine runs the body up to its first co_await before it returns, so steps is already 1
    // with no frame stepped.
    w->StartRoutine(w->WaitHalfSecond());
    EXPECT_EQ(w->steps, 1);
}

TEST_F(FrameLoop, HalfSecondWaitResumesInTheFirstFrameThatReachesIt) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    rt.Step(0.1);  // frame 1, game time 0.1: the wait is started here, so it ends at 0.6
    w->StartRoutine(w->WaitHalfSecond());
    // These are frames 2 to 11. The wait is over in frame 6, and the five frames after it show
    // that the routine resumes once and not again.
    for (int i = 0; i < 10; ++i) rt.Step(0.1);
    // An assert rather than an expectation, because the next line reads element 0.
    ASSERT_EQ(w->resumedFrames.size(), 1u);
    EXPECT_EQ(w->resumedFrames[0], 6);
}

TEST_F(FrameLoop, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    struct Both : Component {
        // Frame numbers in which each wait ended; 0 means it has not ended yet.
        int64_t gameDone = 0, realDone = 0;
        Routine Game() {
            co_await WaitSeconds{1.0f};
            gameDone = Time::FrameCount();
        }
        Routine Real() {
            co_await WaitRealSeconds{1.0f};
            realDone = Time::FrameCount();
        }
    };
    auto* b = GameObject::Create("b")->AddComponent<Both>();
    // Each step of 0.1 real seconds now adds 0.05 of game time. One real second therefore takes 10
    // frames and one game second 20.
    Time::SetTimeScale(0.5f);
    b->StartRoutine(b->Game());
    b->StartRoutine(b->Real());
    // More frames than the slower wait needs, so both have ended before the numbers are compared.
    for (int i = 0; i < 30; ++i) rt.Step(0.1);
    EXPECT_EQ(b->realDone, 10);
    EXPECT_EQ(b->gameDone, 20);
}

TEST_F(FrameLoop, RoutineAwaitsAnother) {
    std::vector<std::string> log;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    // Both "begins" entries are written inside this call: Parent runs into Child, and Child runs
    // to its wait of 0.2 seconds.
    w->StartRoutine(w->Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    // At 0.1 seconds the wait is half done and nothing is added. The second step reaches 0.2, and
    // Child ends and Parent goes on within that one frame.
    rt.Step(0.1);
    EXPECT_EQ(log.size(), 2u);
    rt.Step(0.1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent continues"}));
    // Neither the awaited routine nor the one that awaited it stays behind in the count.
    EXPECT_EQ(rt.RoutineCount(), 0u);
}

TEST_F(FrameLoop, RoutinesEndWithTheirComponentOrObject) {
    auto* a = GameObject::Create("a")->AddComponent<Waiter>();
    GameObject* bObj = GameObject::Create("b");
    auto* b = bObj->AddComponent<Waiter>();
    a->StartRoutine(a->Forever());
    b->StartRoutine(b->Forever());
    rt.Step(0.1);
    // One step from StartRoutine and one from the frame.
    EXPECT_EQ(a->steps, 2);
    // Two ways to end a routine: here only the component is destroyed and its object stays, on the
    // next line the whole object goes.
    GameObject::Destroy(a);
    GameObject::Destroy(bObj);
    rt.Step(0.1);
    EXPECT_EQ(rt.RoutineCount(), 0u);
    // A further frame after the owners are gone shows that nothing tries to resume the ended
    // routines.
    rt.Step(0.1);
    EXPECT_EQ(rt.RoutineCount(), 0u);
}

TEST_F(FrameLoop, DeactivatingTheObjectStopsItsRoutinesForGood) {
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Waiter>();
    w->StartRoutine(w->Forever());
    rt.Step(0.1);
    // steps is 2 by now, one from the start and one from the first frame. It stays 2 through the
    // inactive frame and also after the object is switched on again, since reactivation does not
    // revive the routine.
    go->SetActive(false);
    rt.Step(0.1);
    go->SetActive(true);
    rt.Step(0.1);
    EXPECT_EQ(w->steps, 2);
    EXPECT_EQ(rt.RoutineCount(), 0u);
    // Disabling only the component keeps them going.
    w->StartRoutine(w->Forever());
    // The new routine brought steps to 3 when it started. The frame below makes it 4 although the
    // component is disabled, so routines depend on the object being active and not on the
    // component's own switch.
    w->SetEnabled(false);
    rt.Step(0.1);
    EXPECT_EQ(w->steps, 4);
}

TEST_F(FrameLoop, RoutineCannotStartOnInactiveObject) {
    GameObject* go = GameObject::Create("w");
    auto* w = go->AddComponent<Waiter>();
    go->SetActive(false);
    // The refused routine does not even run to its first co_await, which is why steps stays 0. The
    // caller still gets a handle, one that is not running.
    EXPECT_FALSE(w->StartRoutine(w->Forever()).IsRunning());
    EXPECT_EQ(w->steps, 0);
}

TEST_F(FrameLoop, StopRoutineFromInsideItself) {
    struct SelfStop : Component {
        RoutineHandle handle;
        int after = 0;
        Routine Run() {
            // This wait is needed. The first part of the body runs inside StartRoutine, before the
            // test has stored the returned handle, so stopping there would use a handle that is
            // not yet set.
            co_await NextFrame{};
            // The call returns to the body that is being stopped. The routine then ends at the
            // co_await below, and the line after that is never reached.
            StopRoutine(handle);
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = GameObject::Create("s")->AddComponent<SelfStop>();
    s->handle = s->StartRoutine(s->Run());
    // Two frames would be enough to reach the increment if the stop had failed; the rest are
    // spare.
    for (int i = 0; i < 4; ++i) rt.Step(0.1);
    EXPECT_EQ(s->after, 0);
    EXPECT_EQ(rt.RoutineCount(), 0u);
}

TEST_F(FrameLoop, SceneLoadKeepsSurvivorsAndDropsTheRest) {
    GameObject* kept = nullptr;
    GameObject* dropped = nullptr;
    // The builders run when the scene is loaded, not here. They fill kept and dropped through
    // references, so both locals must live until the load has happened.
    rt.Scenes().Register(0, "First", [&](Scene&) {
        kept = GameObject::Create("kept");
        kept->AddComponent<Probe>()->tag = "kept";
        // This mark is the only thing that sets the two objects apart when the next scene comes
        // in.
        GameObject::DontDestroyOnLoad(kept);
        dropped = GameObject::Create("dropped");
        dropped->AddComponent<Probe>()->tag = "dropped";
    });
    int secondBuilt = 0;
    rt.Scenes().Register(1, "Second", [&](Scene&) { ++secondBuilt; });
    rt.Scenes().LoadScene(0);
    // LoadScene only asks for the load. This frame carries it out, and before it kept and dropped
    // are still null.
    rt.Step(0.1);
    // Taken while both objects live. Afterwards the test asks droppedRef and not the raw pointer,
    // which then points at a destroyed object.
    Ref<GameObject> keptRef(kept), droppedRef(dropped);
    rt.Scenes().LoadScene(1);
    EXPECT_EQ(rt.Scenes().ActiveScene()->name(), "First");  // only at the end of the frame
    g_trace.clear();
    rt.Step(0.1);
    EXPECT_EQ(rt.Scenes().ActiveScene()->name(), "Second");
    EXPECT_EQ(rt.Scenes().ActiveSceneIndex(), 1);
    EXPECT_EQ(secondBuilt, 1);
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
    // The frame puts other hooks into the trace as well, so the test looks for single entries and
    // does not compare the whole list.
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "dropped.OnDestroy"), g_trace.end());
    EXPECT_EQ(std::find(g_trace.begin(), g_trace.end(), "kept.OnDestroy"), g_trace.end());
    // The survivor is still the same object and can still be found by name, not a copy made for
    // the new scene.
    EXPECT_EQ(GameObject::FindByName("kept"), kept);
}

TEST_F(FrameLoop, TemplateBuildsWholeTreeBeforeWaking) {
    // The builder runs once for each Instantiate and is handed the new root. Its tags already
    // appear in the Awake entries below, which can only be so if waking is held back until the
    // builder has returned. With a plain Create those entries would read "p".
    Template t("Ring", [](GameObject& root) {
        root.AddComponent<Probe>()->tag = "root";
        GameObject::Create("mark", &root)->AddComponent<Probe>()->tag = "mark";
    });
    GameObject* a = t.Instantiate();
    GameObject* b = t.Instantiate(nullptr, {1, 2, 0});
    EXPECT_NE(a, b);
    // Within each copy the root gets both its hooks before the child gets its first.
    EXPECT_EQ(g_trace,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "mark.Awake", "mark.OnEnable",
                                        "root.Awake", "root.OnEnable", "mark.Awake", "mark.OnEnable"}));
    EXPECT_EQ(b->transform().Position(), (Vector3{1, 2, 0}));
    // Each copy is built with a child of its own, and b finds its mark below itself.
    EXPECT_NE(b->Find("mark"), nullptr);
}

TEST_F(FrameLoop, WorldPositionComposesThroughParents) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({1, 1, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalRotationZ(90);
    GameObject* child = GameObject::Create("child", parent);
    // Scale comes first, then rotation, then the parent's position: (1, 0) times 2 is (2, 0),
    // turned by 90 degrees it is (0, 2), and with (1, 1) added it is (1, 3). The z of -2 has scale
    // 1 and passes unchanged.
    child->transform().SetLocalPosition({1, 0, -2});
    const Vector3 p = child->transform().Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 3.0f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);
    // Setting a world position goes the other way: (5, 5) less (1, 1) is (4, 4), turned back by 90
    // degrees it is (4, -4), and halved it gives the local position (2, -2).
    child->transform().SetPosition({5, 5, 0});
    EXPECT_NEAR(child->transform().Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(child->transform().Position().y, 5.0f, 1e-5f);
    // With true the world pose is kept, so the local position is rewritten to 5. With false it
    // would have kept its local x of 2.
    child->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().LocalPosition().x, 5.0f, 1e-5f);
}

// A world pose is kept between asks; any move of the object or of an ancestor, and any change of
// parents, must show in the next ask.
TEST_F(FrameLoop, WorldPoseFollowsEveryMoveOfAnAncestor) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture. They get the objects as
        // arguments because each case builds its own set.
        void (*move)(GameObject& grand, GameObject& other);
        Vector3 position;  // of the grandchild afterwards
        float rotationZ;
        Vector3 scale;
    };
    // Before each move: grand at (1, 1) scaled 2, parent at (1, 0) below it, the grandchild at (0, 1)
    // below that; other at (10, 0) rotated 90 degrees.
    const Case cases[] = {
        {"grand's local position",
         [](GameObject& g, GameObject&) {
             // Before the move the grandchild is at (3, 3): (0, 1) plus (1, 0) is (1, 1), doubled
             // it is (2, 2), and grand's (1, 1) is added. With grand at (3, 1) the same (2, 2)
             // ends at (5, 3).
             g.transform().SetLocalPosition({3, 1, 0});
         },
         {5, 3, 0},
         0,
         {2, 2, 1}},
        {"grand's scale",
         [](GameObject& g, GameObject&) {
             // The offset (1, 1) is now tripled, and (3, 3) plus (1, 1) gives (4, 4).
             g.transform().SetLocalScale({3, 3, 1});
         },
         {4, 4, 0},
         0,
         {3, 3, 1}},
        {"grand's rotation",
         [](GameObject& g, GameObject&) { g.transform().SetLocalRotationZ(90); },
         {-1, 3, 0},
         90,
         {2, 2, 1}},
        {"grand's euler angles",
         [](GameObject& g, GameObject&) {
             // The same turn through another setter, so the expected values equal those of the
             // case above. Each setter has to make the kept poses below it out of date.
             g.transform().SetLocalEulerAngles({0, 0, 90});
         },
         {-1, 3, 0},
         90,
         {2, 2, 1}},
        {"grand's world position",
         [](GameObject& g, GameObject&) {
             // Grand has no parent here, so its world position is also its local one, and the
             // offset (2, 2) is left as the result.
             g.transform().SetPosition({0, 0, 0});
         },
         {2, 2, 0},
         0,
         {2, 2, 1}},
        {"grand under other",
         [](GameObject& g, GameObject& o) { g.SetParent(&o, false); },
         {7, 3, 0},
         90,
         {2, 2, 1}},
    };
    for (const Case& c : cases) {
        GameObject* other = GameObject::Create("other");
        other->transform().SetLocalPosition({10, 0, 0});
        other->transform().SetLocalRotationZ(90);
        GameObject* grand = GameObject::Create("grand");
        grand->transform().SetLocalPosition({1, 1, 0});
        grand->transform().SetLocalScale({2, 2, 1});
        GameObject* parent = GameObject::Create("parent", grand);
        parent->transform().SetLocalPosition({1, 0, 0});
        GameObject* child = GameObject::Create("child", parent);
        child->transform().SetLocalPosition({0, 1, 0});
        // Asked for (and kept) before the move.
        const Transform::World before = child->transform().WorldPose();
        EXPECT_NEAR(before.position.x, 3.0f, 1e-5f) << c.what;
        EXPECT_NEAR(before.position.y, 3.0f, 1e-5f) << c.what;
        c.move(*grand, *other);
        const Transform::World w = child->transform().WorldPose();
        EXPECT_NEAR(w.position.x, c.position.x, 1e-4f) << c.what;
        EXPECT_NEAR(w.position.y, c.position.y, 1e-4f) << c.what;
        EXPECT_NEAR(w.rotationZ, c.rotationZ, 1e-4f) << c.what;
        EXPECT_NEAR(w.scale.x, c.scale.x, 1e-5f) << c.what;
        // The object's own origin must land on its world position. This asks for the same pose by
        // another route, so a stale value used by only one of them would show.
        const Vector3 p = child->transform().TransformPoint({0, 0, 0});
        EXPECT_NEAR(p.x, c.position.x, 1e-4f) << c.what;
        EXPECT_NEAR(p.y, c.position.y, 1e-4f) << c.what;
        EXPECT_NEAR(child->transform().Position().x, c.position.x, 1e-4f) << c.what;
        // The move back out of the other parent shows too.
        grand->SetParent(nullptr, false);
        // Only in this case does leaving the parent restore the start. In the others grand already
        // had no parent and its changed values stay, so (3, 3) would not hold.
        if (std::string(c.what) == "grand under other") {
            EXPECT_NEAR(child->transform().Position().x, 3.0f, 1e-4f);
            EXPECT_NEAR(child->transform().Position().y, 3.0f, 1e-4f);
        }
        // No Step follows inside the loop, so the objects are only marked for destruction and stay
        // beside those of the next case. The cases do not disturb each other because each works
        // through its own pointers and never looks up a name.
        GameObject::Destroy(other);
        GameObject::Destroy(grand);
    }
}

TEST_F(FrameLoop, ComponentsFoundByTypeOnObjectChildrenAndScenes) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    auto* w = child->AddComponent<Waiter>();
    // GetComponent looks at the object itself and not below it.
    EXPECT_EQ(root->GetComponent<Waiter>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Waiter>(), w);
    EXPECT_EQ(FindObjectOfType<Waiter>(), w);
    child->SetActive(false);
    // Searches skip components on inactive objects unless the argument asks for them too.
    EXPECT_EQ(FindObjectOfType<Waiter>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Waiter>(true), w);
    EXPECT_EQ(root->GetComponentInChildren<Waiter>(true), w);
}

TEST_F(FrameLoop, MessagesReachNamedObjectsAndPostedWorkRunsOnTheFrame) {
    struct Receiver : Component {
        std::string got;
        void Awake() override {
            // Registered in Awake, so the handler is in place as soon as AddComponent returns and
            // the test can send without stepping a frame.
            RegisterMessage("OnGameCenterLoad", [this](const std::string& t) { got = t; });
        }
    };
    auto* r = GameObject::Create("Game Manager")->AddComponent<Receiver>();
    EXPECT_TRUE(SendMessage("Game Manager", "OnGameCenterLoad", "{\"filename\":\"saveddata\"}"));
    EXPECT_EQ(r->got, "{\"filename\":\"saveddata\"}");
    // The result says whether a handler was reached: a known object without that message and an
    // unknown object both give false.
    EXPECT_FALSE(SendMessage("Game Manager", "Unknown", ""));
    EXPECT_FALSE(SendMessage("Nobody", "OnGameCenterLoad", ""));

    int ran = 0;
    // The join makes sure the work is queued before the check below. The work itself runs inside
    // Step on the test's own thread, so the plain int needs no lock.
    std::thread([&] { rt.Post([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    rt.Step(0.1);
    EXPECT_EQ(ran, 1);
}

TEST_F(FrameLoop, DestroyedReferencesReadEmpty) {
    GameObject* go = GameObject::Create("x");
    Ref<Waiter> w = go->AddComponent<Waiter>();
    // Only the component is destroyed. Its object lives on and can be asked for the component
    // afterwards.
    GameObject::Destroy(w.Get());
    // Destruction waits for the end of the frame, so the reference still holds until the Step
    // below.
    EXPECT_TRUE(w);
    rt.Step(0.1);
    EXPECT_FALSE(w);
    EXPECT_EQ(go->GetComponent<Waiter>(), nullptr);
}

// A frame's work follows the components that do something: many that only hold data (no Update
// of their own) and inactive ones cost the frame nothing, while the rules of the frame hold.
TEST_F(FrameLoop, AFrameWalksOnlyWaitingAndUpdatingComponents) {
    struct Holder : Component {};
    for (int i = 0; i < 200; ++i) GameObject::Create("data")->AddComponent<Holder>();
    GameObject* hidden = GameObject::Create("hidden");
    // Switched off before the Probes are added, so they do not wake yet and their tag is set in
    // time for each hook.
    hidden->SetActive(false);
    for (int i = 0; i < 50; ++i) hidden->AddComponent<Probe>()->tag = "h";
    auto* a = GameObject::Create("a")->AddComponent<Probe>();
    a->tag = "a";
    // The 200 holders and a. A component without an Update still waits once for its Start.
    EXPECT_EQ(rt.NotStartedCount(), 201u);  // the hidden ones wait for their OnEnable
    rt.Step(0.1);
    rt.Step(0.1);
    EXPECT_EQ(rt.NotStartedCount(), 0u);
    // Only a remains: the holders left the waiting list and never joined the updating one.
    EXPECT_EQ(rt.UpdatingCount(), 1u);
    g_trace.clear();
    hidden->SetActive(true);
    rt.Step(0.1);
    // The 50 hidden Probes and a.
    EXPECT_EQ(rt.UpdatingCount(), 51u);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "h.Start"), 50);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "h.Update"), 50);
    hidden->SetActive(false);
    a->SetEnabled(false);
    // Drops the OnDisable entries of the two lines above, so an empty trace means the frame itself
    // called nothing.
    g_trace.clear();
    rt.Step(0.1);
    EXPECT_TRUE(g_trace.empty());
    EXPECT_EQ(rt.UpdatingCount(), 0u);
    a->SetEnabled(true);  // both come back, in their places
    hidden->SetActive(true);
    g_trace.clear();
    rt.Step(0.1);
    // 50 and 1 updates and nothing more: the OnEnable entries were cleared, and no component gets
    // a second Start.
    ASSERT_EQ(g_trace.size(), 51u);
    // a was switched on first this time, so the order comes from creation and not from the moment
    // of enabling.
    EXPECT_EQ(g_trace.front(), "h.Update");  // the hidden ones were made first
    EXPECT_EQ(g_trace.back(), "a.Update");
}

// Components enabled during the Start or Update of another keep the order of a walk over every
// component: a later-made one runs in the same frame, an earlier-made one from the next.
TEST_F(FrameLoop, ComponentsSwitchedOnMidPhaseRunWhereTheirCreationOrderSays) {
    // Switches on the listed components from its own Start or its own Update, depending on
    // inStart.
    struct Switcher : Component {
        std::vector<Component*> on;
        std::string tag;
        bool inStart = true;
        void Start() override {
            g_trace.push_back(tag + ".Start");
            if (inStart)
                for (Component* c : on) c->SetEnabled(true);
        }
        void Update() override {
            g_trace.push_back(tag + ".Update");
            if (!inStart)
                for (Component* c : on) c->SetEnabled(true);
            // Emptied after the first Update in both modes, so the switching happens once and the
            // second frame is free of it.
            on.clear();
        }
    };
    for (bool inStart : {true, false}) {
        g_trace.clear();
        auto* early = GameObject::Create("early")->AddComponent<Probe>();
        early->tag = "early";
        // Awake and OnEnable have already run by now, but Start has not. A Probe switched off here
        // still owes its Start when it is enabled later.
        early->SetEnabled(false);
        auto* s = GameObject::Create("s")->AddComponent<Switcher>();
        s->tag = "s";
        s->inStart = inStart;
        auto* late = GameObject::Create("late")->AddComponent<Probe>();
        late->tag = "late";
        late->SetEnabled(false);
        s->on = {early, late};
        g_trace.clear();
        rt.Step(0.1);
        // Enabled in Start, late is still ahead of the walk and starts and updates in this frame,
        // while early has been passed and waits. Enabled in Update, the Start phase is over, so
        // neither has started and neither may update yet.
        const std::vector<std::string> sameFrame =
            inStart ? std::vector<std::string>{"s.Start",    "early.OnEnable", "late.OnEnable",
                                               "late.Start", "s.Update",       "late.Update"}
                    : std::vector<std::string>{"s.Start", "s.Update", "early.OnEnable", "late.OnEnable"};
        EXPECT_EQ(g_trace, sameFrame) << (inStart ? "enabled in Start" : "enabled in Update");
        g_trace.clear();
        rt.Step(0.1);
        // What was left over catches up: the pending Starts come first, and then all three update
        // in creation order.
        const std::vector<std::string> next =
            inStart ? std::vector<std::string>{"early.Start", "early.Update", "s.Update", "late.Update"}
                    : std::vector<std::string>{"early.Start", "late.Start", "early.Update", "s.Update",
                                               "late.Update"};
        EXPECT_EQ(g_trace, next) << (inStart ? "enabled in Start" : "enabled in Update");
        GameObject::Destroy(&early->gameObject());
        GameObject::Destroy(&s->gameObject());
        GameObject::Destroy(&late->gameObject());
        // Carries out the destruction before the second round. Otherwise the old Probes would go
        // on updating and write into its trace.
        rt.Step(0.1);
    }
}

// The lists of a type follow components as they come and go, in creation order, across the
// interfaces a component carries beside Component.
TEST_F(FrameLoop, ComponentsOfATypeFollowCreationAndDestruction) {
    // Not a Component itself. As a second base of Tagged it can lie at another address than the
    // Component part, so the search has to hand out properly converted pointers.
    struct Marked {
        virtual ~Marked() = default;
    };
    struct Tagged : Component, Marked {};
    struct Plain : Component {};
    GameObject* a = GameObject::Create("a");
    auto* t1 = a->AddComponent<Tagged>();
    // The first ask comes before the other components exist, so the later answers are right only
    // if the list follows each change.
    EXPECT_EQ(FindObjectsOfType<Marked>(), std::vector<Marked*>{t1});  // the list is made here
    a->AddComponent<Plain>();
    GameObject* b = GameObject::Create("b");
    auto* t2 = b->AddComponent<Tagged>();
    auto* t3 = GameObject::Create("c")->AddComponent<Tagged>();
    EXPECT_EQ(FindObjectsOfType<Marked>(), (std::vector<Marked*>{t1, t2, t3}));
    b->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Marked>(), (std::vector<Marked*>{t1, t3}));
    EXPECT_EQ(FindObjectsOfType<Marked>(true), (std::vector<Marked*>{t1, t2, t3}));
    GameObject::Destroy(t1);
    rt.Step(0.1);
    EXPECT_EQ(FindObjectsOfType<Marked>(true), (std::vector<Marked*>{t2, t3}));
    // t2 was made earlier, but its object is inactive, so the first match is t3.
    EXPECT_EQ(FindObjectOfType<Marked>(), t3);
    // Takes effect within the call, with no Step in between, unlike Destroy above.
    GameObject::DestroyImmediate(t3);
    EXPECT_EQ(FindObjectOfType<Marked>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Marked>(true), t2);
    EXPECT_EQ(FindObjectsOfType<Plain>().size(), 1u);
}

// Handlers that change the event while it is raised: the raise goes on with the handlers it began
// with, the next one sees the change.
TEST(EventRaise, ChangesDuringARaiseApplyFromTheNext) {
    Event<> ev;
    std::vector<std::string> calls;
    // Declared ahead because the first handler captures it by reference. It gets its real value
    // before the event is raised.
    int second = 0;
    ev.Subscribe([&] {
        calls.push_back("first");
        ev.Unsubscribe(second);
        ev.Subscribe([&] { calls.push_back("added"); });
    });
    second = ev.Subscribe([&] { calls.push_back("second"); });
    // The first handler removes the second and adds a third during this raise, yet the second is
    // still called and the new one is not.
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    Event<> copy = ev;  // a copy keeps its own handlers
    copy.Clear();
    // The event now holds "first" and "added". The first handler subscribes another "added" during
    // this raise, which again has to wait, so only one shows up.
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    EXPECT_EQ(copy.Count(), 0u);
}

}  // namespace
