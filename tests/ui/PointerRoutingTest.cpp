// Pointer routing without a window: injected presses and releases reach the topmost widget, a
// dialog's button takes its click from under the backdrop, and what no widget takes goes to the
// world in world coordinates.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// Stands in for a world object that listens to the pointer. The three handlers share one
// lastWorld, so after a whole gesture it holds the point of the last event, which is the release.
struct WorldProbe : Component, IPointerHandler {
    int downs = 0, ups = 0, drags = 0;
    Vector3 lastWorld;
    void OnPointerDown(const PointerEvent& e) override {
        ++downs;
        lastWorld = e.worldPosition;
    }
    void OnDrag(const PointerEvent& e) override {
        ++drags;
        lastWorld = e.worldPosition;
    }
    void OnPointerUp(const PointerEvent& e) override {
        ++ups;
        lastWorld = e.worldPosition;
    }
};

class PointerRoutingTest : public ::testing::Test {
  protected:
    // The scene is registered without a builder, so each test starts from just the camera and the
    // canvas made here. A 720 by 1280 screen makes one injected pixel equal one canvas unit, which
    // the coordinates in the tests rely on.
    void SetUp() override {
        Screen::SetSize(720, 1280);
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        Input::Reset();
        GameObject* camObj = GameObject::Create("Main Camera");
        camera = camObj->AddComponent<Camera>();
        GameObject* canvasObj = GameObject::Create("Canvas");
        canvas = canvasObj->AddComponent<Canvas>();
    }

    // No anchors are set, so pos is measured from the parent's centre with y up, while injected
    // pointer positions run from the top left with y down: canvas (0, -100) is screen (360, 740).
    GameObject* Widget(const char* name, GameObject* parent, Vector2 size, Vector2 pos) {
        GameObject* o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->SetSize(size);
        r->SetAnchoredPosition(pos);
        o->AddComponent<Image>();
        return o;
    }

    // Both events are queued before a single step, so a press and its release within one frame
    // must still make a click.
    void Tap(float x, float y) {
        Input::InjectPointer(PointerAction::Press, x, y);
        Input::InjectPointer(PointerAction::Release, x, y);
        rt.Step(0.016);
    }

    Runtime rt;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(PointerRoutingTest, ButtonInsideDialogTakesTheClickTheBackdropNeverSees) {
    GameObject* dialog = Widget("Dialog", &canvas->gameObject(), {720, 1280}, {0, 0});
    auto* backdrop = dialog->AddComponent<Button>();
    int backdropClicks = 0;
    backdrop->onClick.Subscribe([&] { ++backdropClicks; });
    // Ok covers x 260 to 460 and y 690 to 790 on the screen. The full-screen backdrop lies under
    // all of it, so both buttons are candidates for the first tap.
    GameObject* okObj = Widget("Ok", dialog, {200, 100}, {0, -100});
    auto* ok = okObj->AddComponent<Button>();
    int okClicks = 0;
    ok->onClick.Subscribe([&] { ++okClicks; });

    Tap(360, 740);  // the middle of the button (canvas y -100 is 100 px below the centre)
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(backdropClicks, 0);

    Tap(100, 100);  // the backdrop alone
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(backdropClicks, 1);
}

TEST_F(PointerRoutingTest, ReleaseAwayFromTheButtonIsNoClick) {
    GameObject* okObj = Widget("Ok", &canvas->gameObject(), {200, 100}, {0, 0});
    auto* ok = okObj->AddComponent<Button>();
    int clicks = 0;
    ok->onClick.Subscribe([&] { ++clicks; });
    Input::InjectPointer(PointerAction::Press, 360, 640);
    // The press gets a step of its own so that the pressed state can be read before the release
    // ends it.
    rt.Step(0.016);
    EXPECT_TRUE(ok->IsPressed());
    // The button spans y 590 to 690, so 900 is well outside it. The release must still clear the
    // pressed state, although it yields no click.
    Input::InjectPointer(PointerAction::Drag, 360, 900);
    Input::InjectPointer(PointerAction::Release, 360, 900);
    rt.Step(0.016);
    EXPECT_FALSE(ok->IsPressed());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRoutingTest, NonInteractableButtonIgnoresClicks) {
    GameObject* okObj = Widget("Ok", &canvas->gameObject(), {200, 100}, {0, 0});
    auto* ok = okObj->AddComponent<Button>();
    int clicks = 0;
    ok->onClick.Subscribe([&] { ++clicks; });
    ok->SetInteractable(false);
    Tap(360, 640);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerRoutingTest, WhatNoWidgetTakesGoesToTheWorldInWorldUnits) {
    // Centred 590 above the middle and 100 tall, the bar covers screen y 0 to 100. The gesture
    // below starts at y 640 and misses it; the last tap, at y 20, hits it.
    Widget("TopBar", &canvas->gameObject(), {720, 100}, {0, 590});
    GameObject* area = GameObject::Create("PlayArea");
    // The area is 20 world units a side, more than the 7.2 by 12.8 units the screen shows, so a
    // press that misses the widgets can land on it.
    area->AddComponent<PointerArea>()->size = {20, 20};
    auto* probe = area->AddComponent<WorldProbe>();

    Input::InjectPointer(PointerAction::Press, 450, 640);
    Input::InjectPointer(PointerAction::Drag, 540, 740);
    Input::InjectPointer(PointerAction::Release, 540, 740);
    rt.Step(0.016);
    EXPECT_EQ(probe->downs, 1);
    EXPECT_EQ(probe->drags, 1);
    EXPECT_EQ(probe->ups, 1);
    // 100 pixels a world unit at the reference screen, camera at the origin.
    EXPECT_NEAR(probe->lastWorld.x, 1.8f, 1e-4);
    // Screen y grows downwards and world y upwards: (640 - 740) / 100 is -1.0, just as x is (540 -
    // 360) / 100, or 1.8.
    EXPECT_NEAR(probe->lastWorld.y, -1.0f, 1e-4);

    Tap(360, 20);  // on the top bar: the world hears nothing
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(PointerRoutingTest, ReferencePixelsMapOntoASmallerWindow) {
    // Both sides shrink by the same factor, 540 / 720 = 960 / 1280 = 0.75, so no margin is left
    // over and corner maps to corner.
    Screen::SetSize(540, 960);
    const Vector2 p = Input::ReferenceToScreen({720, 1280});
    EXPECT_FLOAT_EQ(p.x, 540);
    EXPECT_FLOAT_EQ(p.y, 960);
    Screen::SetSize(1080, 1280);  // wider: the reference stands in the middle
    // The height allows a scale of 1 and the width 1.5; the smaller one holds. That leaves 1080 -
    // 720 = 360 pixels of width, 180 on each side.
    const Vector2 q = Input::ReferenceToScreen({0, 0});
    EXPECT_FLOAT_EQ(q.x, 180);
    EXPECT_FLOAT_EQ(q.y, 0);
    Screen::SetSize(720, 1280);
}

}  // namespace
