// Animation states, triggers and clip-end events, and particle emitters running out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

// Steps a bare runtime by chosen amounts of time and reads what animators and particle emitters
// have done by then. Clips are built in the tests from curves and events, given to an Animator and
// started by a state, a trigger or Play; emitters are set up through their fields and started by
// Play. The expected values follow from the sum of the steps, so changing a step changes the
// numbers checked after it.
class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty scene is loaded and stepped once, so the objects the tests create have a scene
        // to live in.
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.1);
    }
    Runtime rt;
};

TEST_F(AnimationTest, StatesChainAtTheEndAndTriggersJumpFromAnyState) {
    GameObject* o = GameObject::Create("Fx");
    // Kept inactive while clips, states and the listener are added, so nothing plays before the
    // set-up is complete.
    o->SetActive(false);
    auto* anim = o->AddComponent<Animator>();
    auto idle = std::make_shared<AnimationClip>("idle", 1.0f, true);
    auto pop = std::make_shared<AnimationClip>("pop", 0.5f);
    // Scale runs from 0 at the start to 2 at 0.5 seconds, the clip's whole length.
    pop->AddCurve("", AnimProperty::ScaleXY, {{0, 0}, {0.5f, 2}});
    anim->AddClip(idle).AddClip(pop);
    anim->AddState("Idle", "idle");
    anim->AddState("Show", "pop", 1.0f, "Idle");
    anim->AddTrigger("show", "", "Show");
    std::vector<std::string> ended;
    anim->clipEnded.Subscribe([&](const std::string& c) { ended.push_back(c); });
    o->SetActive(true);
    rt.Step(0.1);
    EXPECT_EQ(anim->CurrentState(), "Idle");  // the first state is the default
    // 1.5 more seconds, well past the one-second length of the idle clip.
    for (int i = 0; i < 15; ++i) rt.Step(0.1);
    EXPECT_TRUE(anim->IsPlaying("Idle"));  // a looping clip never ends
    EXPECT_TRUE(ended.empty());

    anim->SetTrigger("show");
    rt.Step(0.1);
    EXPECT_EQ(anim->CurrentState(), "Show");
    EXPECT_FALSE(anim->IsTriggerSet("show"));
    rt.Step(0.25);
    // The step that took the trigger counts too: 0.1 + 0.25 = 0.35 seconds, and 0.35 / 0.5 * 2 =
    // 1.4.
    EXPECT_NEAR(o->transform().LocalScale().x, 1.4f, 0.05f);
    rt.Step(0.3);
    EXPECT_EQ(ended, std::vector<std::string>{"pop"});
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_FLOAT_EQ(o->transform().LocalScale().x, 2.0f);  // the clip holds its last value
}

TEST_F(AnimationTest, AnEventAtTheEndCanDestroyItsOwnEffect) {
    GameObject* o = GameObject::Create("FxAddScore");
    auto* anim = o->AddComponent<Animator>();
    auto rise = std::make_shared<AnimationClip>("rise", 0.6f);
    rise->AddCurve("", AnimProperty::PositionY, {{0, 0}, {0.6f, 1}});
    rise->AddEvent(0.6f, "DestroySelf");
    anim->AddClip(rise);
    anim->playOnStart = false;
    // Turns false once the object is destroyed, so the test need not touch the raw pointer
    // afterwards.
    Ref<GameObject> watch(o);
    anim->RegisterMessage("DestroySelf", [o](const std::string&) { GameObject::Destroy(o); });
    EXPECT_TRUE(anim->Play("rise"));  // a clip by its name
    EXPECT_FALSE(anim->Play("nothing"));
    // 0.5 seconds, just short of the event at 0.6; the following step of 0.2 passes it.
    for (int i = 0; i < 5; ++i) rt.Step(0.1);
    EXPECT_TRUE(watch);
    EXPECT_TRUE(anim->IsPlaying());
    rt.Step(0.2);
    EXPECT_FALSE(watch);
}

TEST_F(AnimationTest, ReplayingAClipStartsItFromTheBeginning) {
    GameObject* o = GameObject::Create("Meteor");
    auto* sr = o->AddComponent<SpriteRenderer>();
    auto* anim = o->AddComponent<Animator>();
    auto show = std::make_shared<AnimationClip>("Show", 1.0f);
    show->AddCurve("", AnimProperty::ColorA, {{0, 1}, {1, 0}});
    anim->AddClip(show);
    anim->playOnStart = false;
    anim->Play("Show");
    rt.Step(0.25);
    rt.Step(0.25);
    // Half of the one-second fade from 1 to 0.
    EXPECT_NEAR(sr->color.a, 0.5f, 0.01f);
    anim->Play("Show", -1, 0.0f);
    // No step lies between Play and this check, so Play itself applies the clip's first value.
    EXPECT_FLOAT_EQ(sr->color.a, 1.0f);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
}

TEST_F(AnimationTest, AnEmitterStopsEmittingAtItsDurationAndItsParticlesDieOut) {
    auto* pe = GameObject::Create("Glow")->AddComponent<ParticleEmitter>();
    pe->duration = 0.5f;
    pe->rateOverTime = 40;
    pe->burstCount = 5;
    pe->lifetimeMin = pe->lifetimeMax = 0.4f;
    EXPECT_FALSE(pe->isEmitting());
    pe->Play();
    EXPECT_TRUE(pe->isEmitting());
    // The burst comes out in Play itself, before any time has passed.
    EXPECT_EQ(pe->particleCount(), 5);
    rt.Step(0.3);
    EXPECT_TRUE(pe->isEmitting());
    EXPECT_GT(pe->particleCount(), 5);
    rt.Step(0.3);
    EXPECT_FALSE(pe->isEmitting());
    // At 0.6 seconds emission has ended at 0.5, but particles born after 0.2 still have part of
    // their 0.4 seconds left. The last are gone by about 0.9, before the two final steps reach
    // 1.2.
    EXPECT_GT(pe->particleCount(), 0);
    rt.Step(0.3);
    rt.Step(0.3);
    EXPECT_EQ(pe->particleCount(), 0);
    EXPECT_FALSE(pe->isPlaying());
}

TEST_F(AnimationTest, ALoopingEmitterKeepsEmittingUntilStopped) {
    auto* pe = GameObject::Create("Sparkle")->AddComponent<ParticleEmitter>();
    pe->looping = true;
    pe->duration = 0.2f;
    pe->Play();
    // One second is five times the duration, so emission has gone on through several rounds.
    for (int i = 0; i < 10; ++i) rt.Step(0.1);
    EXPECT_TRUE(pe->isEmitting());
    // With true the living particles go at once instead of dying out.
    pe->Stop(true);
    EXPECT_FALSE(pe->isEmitting());
    EXPECT_EQ(pe->particleCount(), 0);
}

}  // namespace
