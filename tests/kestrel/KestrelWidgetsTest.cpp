// The SDK's small widgets: the back-key stack, a key that presses a button, the two-state button,
// the replaying animation, the camera sizer and the rectangle watcher.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "kestrel/ui/AndroidButtonHandler.h"
#include "kestrel/ui/AndroidButtonListener.h"
#include "kestrel/ui/ButtonKey.h"
#include "kestrel/ui/OrthoCameraScaler.h"
#include "kestrel/ui/PointerClickHandler.h"
#include "kestrel/ui/RepeatAnimation.h"
#include "kestrel/ui/ToggleButton.h"
#include "kestrel/ui/UIBoundObserver.h"

namespace {

using namespace engine;
using namespace Quillon::Kestrel::Util;

// Puts each widget on a small scene, injects input or changes the screen, steps frames and checks
// what the widget did. The fixture gives every test its own runtime on a 720 by 1280 screen with
// cleared input. Widgets react during a frame step, so injected keys and changed sizes take effect
// only after the next step; a button press or a direct setter acts at once. Events are collected
// into local lists so that their number and order can be checked as well as their content.
class KestrelWidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        // Input is shared by the whole process, so keys left from an earlier test are cleared
        // here.
        Input::Reset();
    }
    // A key tap takes two frames: down in the first, up in the second.
    void TapKey(KeyCode k) {
        // Stepping only once would leave the release waiting and let it leak into the next tap.
        Input::InjectKeyTap(k);
        rt.Step(0.016);
        rt.Step(0.016);
    }
    // The object is active, so the handler is enabled as soon as it is added, and the order of
    // these calls is the order of the stack. The callbacks refer to the caller's list and name,
    // which must live as long as the events can fire.
    AndroidButtonHandler* Handler(const char* name, std::vector<std::string>& log) {
        auto* h = GameObject::Create(name)->AddComponent<AndroidButtonHandler>();
        h->OnBackButton.Subscribe([&log, name] { log.push_back(std::string(name) + ".back"); });
        h->OnMenuButton.Subscribe([&log, name] { log.push_back(std::string(name) + ".menu"); });
        return h;
    }
    Runtime rt;
};

TEST_F(KestrelWidgetsTest, BackGoesToTheHandlerEnabledLastThenToTheOneBelow) {
    std::vector<std::string> log;
    AndroidButtonHandler* a = Handler("A", log);
    AndroidButtonHandler* b = Handler("B", log);
    TapKey(Key::Back);
    // Only the top handler hears the key; it is not passed on to A.
    EXPECT_EQ(log, (std::vector<std::string>{"B.back"}));
    // Disabling takes the handler off the stack, which makes A the top one again.
    b->SetEnabled(false);
    TapKey(Key::Back);
    TapKey(Key::Menu);
    EXPECT_EQ(log, (std::vector<std::string>{"B.back", "A.back", "A.menu"}));
    a->SetEnabled(false);
    TapKey(Key::Back);
    // With no handler left the key goes nowhere, so the list stays at three entries.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(AndroidButtonListener::Instance()->GetTopHandler(), nullptr);
}

TEST_F(KestrelWidgetsTest, AHandlerPushedTwiceIsListedTwiceAndOneRemoveTakesOne) {
    std::vector<std::string> log;
    AndroidButtonHandler* a = Handler("A", log);
    AndroidButtonListener* l = AndroidButtonListener::Instance();
    // Enabling already pushed the handler once, so this makes two entries for the same one. The
    // list does not filter duplicates, and pushes and removes must therefore balance.
    l->Push(a);
    EXPECT_EQ(l->handlers.size(), 2u);
    l->Remove(a);
    EXPECT_EQ(l->handlers.size(), 1u);
    EXPECT_EQ(l->GetTopHandler(), a);
}

TEST_F(KestrelWidgetsTest, ButtonKeyPressesOnReleaseButNotForATapInsideOneFrame) {
    GameObject* o = GameObject::Create("Ok");
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; });
    auto* key = o->AddComponent<ButtonKey>();
    key->keyCode = Key::Space;
    // The key was never given a button; it finds the one on its own object.
    EXPECT_EQ(key->button(), button);
    Input::InjectKey(Key::Space, true);
    rt.Step(0.016);
    EXPECT_EQ(clicks, 0);  // down does nothing
    Input::InjectKey(Key::Space, false);
    rt.Step(0.016);
    EXPECT_EQ(clicks, 1);
    // Down and up both arrive before the frame, so the widget sees no release and the count stays
    // at 1. TapKey avoids this by spreading a tap over two frames.
    Input::InjectKey(Key::Space, true);
    Input::InjectKey(Key::Space, false);
    rt.Step(0.016);
    EXPECT_EQ(clicks, 1);
}

TEST_F(KestrelWidgetsTest, SettingIsOnChangesThePictureOnlyAndAClickRaisesOnToggle) {
    auto on = Texture::Create(1, 1, "on"), off = Texture::Create(1, 1, "off");
    GameObject* o = GameObject::Create("Toggle");
    // The object wakes only once the image and sprites are set, so the first picture shown is
    // already the right one, here the off sprite.
    o->SetActive(false);
    auto* image = o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    auto* t = o->AddComponent<ToggleButton>();
    t->image = image;
    t->spriteOn = Sprite(on);
    t->spriteOff = Sprite(off);
    o->SetActive(true);
    std::vector<bool> raised;
    t->OnToggle.Subscribe([&](bool s) { raised.push_back(s); });
    EXPECT_EQ(image->sprite.texture, off);
    // Setting the state from code swaps the sprite without raising the event, so code that reacts
    // to OnToggle is not called back by its own change.
    t->SetIsOn(true);
    EXPECT_EQ(image->sprite.texture, on);
    EXPECT_TRUE(raised.empty());
    button->Press();
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(image->sprite.texture, off);
    // The click flips the state first and then reports the new value, once: from on to false.
    EXPECT_EQ(raised, std::vector<bool>{false});
}

// A screen in pixels and the orthographic size expected on it, which is half the visible height in
// world units.
struct ScalerCase {
    int w, h;
    float size;
};

class OrthoScalerTest : public KestrelWidgetsTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(OrthoScalerTest, KeepsTheReferenceWidthVisible) {
    const ScalerCase c = GetParam();
    GameObject* o = GameObject::Create("Main Camera");
    auto* cam = o->AddComponent<Camera>();
    o->AddComponent<OrthoCameraScaler>();
    // The size changes after the scaler is added, so the scaler has to read it during the coming
    // frame.
    Screen::SetSize(c.w, c.h);
    rt.Step(0.016);
    EXPECT_NEAR(cam->orthographicSize, c.size, 0.01f);
    float left, bottom, width, height;
    cam->VisibleWorldRect(left, bottom, width, height);
    // The width is twice the size times w / h. For 1080 by 2340 that is 15.6 * 0.4615 = 7.2,
    // exactly the reference.
    EXPECT_GE(width, 7.2f - 1e-3f);
    // The screen size is global, so the fixture's value is put back.
    Screen::SetSize(720, 1280);
}

// Tall screens raise the size to keep the width: 3.6 * 2340 / 1080 = 7.8. On 1536 by 2048 the same
// sum gives only 4.8, so the size stays at its lower bound of 6.4 and a wider area, 9.6 units, is
// visible.
INSTANTIATE_TEST_SUITE_P(Screens, OrthoScalerTest,
                         ::testing::Values(ScalerCase{1080, 1920, 6.4f}, ScalerCase{1080, 2340, 7.8f},
                                           ScalerCase{1536, 2048, 6.4f}, ScalerCase{540, 960, 6.4f}));

TEST_F(KestrelWidgetsTest, BoundObserverReportsMovesAndStaysQuietWhileStill) {
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    GameObject* w = GameObject::Create("Panel", c);
    auto* rect = w->AddComponent<RectTransform>();
    rect->SetSize({200, 100});
    auto* obs = w->AddComponent<UIBoundObserver>();
    std::vector<std::pair<Vector3, Vector3>> seen;
    obs->OnChange.Subscribe([&](Vector3 bl, Vector3 tr) { seen.emplace_back(bl, tr); });
    rt.Step(0.016);
    rt.Step(0.016);
    // Two frames ran but only one report came, because the second frame found the same corners.
    ASSERT_EQ(seen.size(), 1u);  // the first placement
    rt.Step(0.016);
    EXPECT_EQ(seen.size(), 1u);
    rect->SetAnchoredPosition({50, 0});
    rt.Step(0.016);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1].second.x - seen[1].first.x, 200.0f, 1e-3);
    // The panel sits in the middle of a 720 pixel screen, so its left edge is 360 - 100 = 260, and
    // 310 after the move.
    EXPECT_NEAR(seen[1].first.x, 360.0f - 100.0f + 50.0f, 1e-3);  // overlay canvas: screen pixels
}

TEST_F(KestrelWidgetsTest, RepeatAnimationReplaysAfterARandomPauseWithinTheBounds) {
    // A fixed seed gives the same pauses on every run.
    Random::Seed(7);
    GameObject* o = GameObject::Create("Play");
    o->SetActive(false);
    auto* anim = o->AddComponent<Animator>();
    auto clip = std::make_shared<AnimationClip>("bounce", 0.5f);
    // The event sits at the very end of the clip and tells the widget that a run is over, so that
    // the next pause can begin.
    clip->AddEvent(0.5f, "OnAnimationEnd");
    anim->AddClip(clip);
    // Without this the animator would start by itself, and the first start would not follow a
    // pause.
    anim->playOnStart = false;
    auto* rep = o->AddComponent<RepeatAnimation>();
    rep->animationName = "bounce";
    o->AddComponent<PointerClickHandler>();
    o->SetActive(true);
    std::vector<double> starts;
    double t = 0;
    bool was = false;
    // The longest cycle is a 10 s pause plus the 0.5 s run, so even the slowest case starts at
    // about 10, 20.5 and 31 s, which gives the three starts required below.
    for (int i = 0; i < 400; ++i) {  // 40 seconds
        rt.Step(0.1);
        t += 0.1;
        // Records only the change from still to playing, so a run that lasts several frames counts
        // once.
        if (anim->IsPlaying() && !was) starts.push_back(t);
        was = anim->IsPlaying();
    }
    ASSERT_GE(starts.size(), 3u);
    // Starts are seen only at frame ends, 0.1 s apart, so the bounds allow one or two frames of
    // slack plus a little for rounding.
    EXPECT_GE(starts[0], 5.0 - 0.11);
    EXPECT_LE(starts[0], 10.0 + 0.21);
    for (size_t i = 1; i < starts.size(); ++i) {
        // Starts at 6.0 and 13.5 s, for example, give a pause of 7.0 s.
        const double pause = starts[i] - starts[i - 1] - 0.5;  // minus the run itself
        EXPECT_GE(pause, 5.0 - 0.21);
        EXPECT_LE(pause, 10.0 + 0.21);
    }
}

}  // namespace
