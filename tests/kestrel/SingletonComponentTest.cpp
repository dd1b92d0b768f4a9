/*
 * Checks two helpers that depend on the engine's frame loop: components of which one instance may
 * exist, and mailboxes that carry a callback from another thread to the main one. Each test builds
 * its own Runtime and moves time with Step, because loads, destruction and polling need frames to
 * pass. Singletons are made by the first Instance() call, while a mailbox delivers only when a
 * running CheckRoutine looks at it.
 */
#include "kestrel/util/SingletonComponent.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "kestrel/util/ThreadCallback.h"

using namespace engine;
using Quillon::Kestrel::Util::EventArgs;
using Quillon::Kestrel::Util::SingletonComponent;
using Quillon::Kestrel::Util::SingletonComponentAttribute;
using Quillon::Kestrel::Util::ThreadCallback;

namespace Quillon::Kestrel::Test {
// Declares no Attribute and so gets the default behaviour, which keeps it alive across scene
// loads.
class AudioManager : public SingletonComponent<AudioManager> {
  public:
    // Counts OnAwake runs, so a test can tell that the instance was set up exactly once.
    int awakened = 0;

  protected:
    void OnAwake() override { ++awakened; }
};

class CloudSync : public SingletonComponent<CloudSync> {
  public:
    // The false turns off keeping across loads: the instance lives in the scene where it was made.
    static constexpr SingletonComponentAttribute Attribute{false};
};
}  // namespace Quillon::Kestrel::Test

using Quillon::Kestrel::Test::AudioManager;
using Quillon::Kestrel::Test::CloudSync;

namespace {

TEST(SingletonComponent, MadeOnDemandNamedAfterTypeAndKeptThroughLoads) {
    Runtime rt;
    rt.Scenes().Register(1, "Other", nullptr);
    AudioManager* a = AudioManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject().name(), "AudioManager");
    EXPECT_EQ(a->awakened, 1);
    EXPECT_EQ(AudioManager::Instance(), a);
    rt.Scenes().LoadScene(1);
    rt.Step(0.1);
    EXPECT_EQ(AudioManager::Instance(), a);
    // Surviving the load comes from where the object lives: it sits in the kept scene and not in
    // the one replaced.
    EXPECT_EQ(a->gameObject().scene(), &rt.Scenes().KeptScene());
}

// The instance that was there first wins. The scene brings a second AudioManager on its own
// object, and that component removes itself.
TEST(SingletonComponent, NewcomerInLoadedSceneDestroysItself) {
    Runtime rt;
    AudioManager* kept = AudioManager::Instance();
    rt.Scenes().Register(1, "Menu",
                         [](Scene&) { GameObject::Create("Audio")->AddComponent<AudioManager>(); });
    rt.Scenes().LoadScene(1);
    rt.Step(0.1);
    EXPECT_EQ(AudioManager::Instance(), kept);
    GameObject* newcomer = GameObject::FindByName("Audio");
    ASSERT_NE(newcomer, nullptr);  // the object stays, only the component goes
    EXPECT_EQ(newcomer->GetComponent<AudioManager>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<AudioManager>().size(), 1u);
}

// The order matters: quitting is announced first, then the instance is destroyed, and the step
// lets the destruction happen. Only then does Instance() face an empty place, where it must return
// null instead of making a new object.
TEST(SingletonComponent, NonGlobalStaysInItsSceneAndQuittingCreatesNothing) {
    Runtime rt;
    CloudSync* c = CloudSync::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->gameObject().scene(), &rt.Scenes().KeptScene());
    rt.NotifyApplicationQuit();
    GameObject::Destroy(&c->gameObject());
    rt.Step(0.1);
    LogCapture log;
    EXPECT_EQ(CloudSync::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("Application Quitting. Singleton instance 'CloudSync' not created."));
}

struct Reward : EventArgs {
    int amount = 0;
};

struct Owner {};

// A mailbox holds one pending call. Two calls before the next look leave only the later sender and
// arguments, so the reward of 100 is replaced by 200.
TEST(ThreadCallback, TwoHandlesFromAnotherThreadDeliverOnceWithTheSecondPair) {
    Runtime rt;
    int calls = 0;
    int amount = 0;
    const void* sender = nullptr;
    auto mailbox = ThreadCallback<Owner>::Create([&](const void* s, std::shared_ptr<EventArgs> args) {
        ++calls;
        sender = s;
        amount = static_cast<Reward*>(args.get())->amount;
    });
    struct Poller : Component {};
    auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
    // The routine looks every 0.2 s, so the three steps of 0.1 s below cover at least one look.
    poller->StartRoutine(ThreadCallback<Owner>::CheckRoutine(0.2f));

    static int first = 1, second = 2;
    std::thread ads([&] {
        auto a = std::make_shared<Reward>();
        a->amount = 100;
        mailbox->Handle(&first, a);
        auto b = std::make_shared<Reward>();
        b->amount = 200;
        mailbox->Handle(&second, b);
    });
    // Joining first guarantees that both calls have been made, so the zero below is not a matter
    // of timing.
    ads.join();
    EXPECT_EQ(calls, 0);  // nothing is delivered off the main thread
    for (int i = 0; i < 3; ++i) rt.Step(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, &second);
    EXPECT_EQ(amount, 200);
    // Another half second spans further looks; a delivered call must have been taken out and not
    // repeat.
    for (int i = 0; i < 5; ++i) rt.Step(0.1);
    EXPECT_EQ(calls, 1);
}

// Letting go of a mailbox does not shorten the list by itself: both are still counted after the
// inner block. The check routine drops the dead one, and does so as soon as it starts, since no
// step is run here. The local type Other gives this test a list of its own.
TEST(ThreadCallback, ForgottenMailboxIsDroppedFromTheList) {
    struct Other {};
    Runtime rt;
    auto kept = ThreadCallback<Other>::Create([](const void*, std::shared_ptr<EventArgs>) {});
    {
        auto gone = ThreadCallback<Other>::Create([](const void*, std::shared_ptr<EventArgs>) {});
    }
    EXPECT_EQ(ThreadCallback<Other>::ListedCount(), 2u);
    struct Poller : Component {};
    auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
    poller->StartRoutine(ThreadCallback<Other>::CheckRoutine(0.2f));
    EXPECT_EQ(ThreadCallback<Other>::ListedCount(), 1u);
}

}  // namespace
