// The widgets a player works, driven through the pointer as a finger would: sliders, toggles in a
// group, the drop-down list, and a scroll area over a grid.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using namespace engine;

// Gives each test a new Runtime with an empty scene and one canvas. Tests build their widgets
// under that canvas and drive them either by calls or by injected pointer events followed by a
// step.
class WidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        Input::Reset();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // The size is in canvas units and pos is the offset from the parent's centre, y up. At the
    // screen size set above, a 400 wide widget at (0, 0) covers x 160 to 560.
    GameObject* Widget(const char* name, GameObject* parent, Vector2 size, Vector2 pos) {
        GameObject* o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->SetSize(size);
        r->SetAnchoredPosition(pos);
        o->AddComponent<Image>();
        return o;
    }
    // Reference pixels: the overlay canvas's (0, 0) is the screen's centre (360, 640).
    void Tap(float x, float y) {
        Input::InjectPointer(PointerAction::Press, x, y);
        Input::InjectPointer(PointerAction::Release, x, y);
        rt.Step(0.016);
    }
    Runtime rt;
    GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, SliderClampsRoundsAndReportsOnlyChanges) {
    auto* s = Widget("Slider", canvas, {400, 40}, {0, 0})->AddComponent<Slider>();
    // The range is narrowed before anything subscribes, so the list of seen values starts with the
    // first SetValue.
    s->minValue = 1;
    s->maxValue = 5;
    std::vector<float> seen;
    s->onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    s->SetValue(9);
    EXPECT_EQ(s->value(), 5);
    s->SetValue(5);
    s->SetValueWithoutNotify(2);
    // Of the three calls only the first reports: 9 is clamped to 5, the second 5 is no change, and
    // the silent call moves the value to 2 without telling anyone.
    EXPECT_EQ(seen, std::vector<float>{5});
    s->wholeNumbers = true;
    s->SetValue(3.4f);
    EXPECT_EQ(s->value(), 3);
    // The rounded 3 lies halfway through the range: (3 - 1) / (5 - 1) = 0.5.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
}

TEST_F(WidgetsTest, SliderFollowsTheFingerAndItsFillShowsTheValue) {
    GameObject* obj = Widget("Slider", canvas, {400, 40}, {0, 0});
    // The fill starts as wide as the slider, 400 units, which is its width at the full value.
    GameObject* fill = Widget("Fill", obj, {400, 40}, {0, 0});
    auto* s = obj->AddComponent<Slider>();
    s->fillRect = fill->GetComponent<RectTransform>();
    // The slider runs from x 160 to 560, so 460 gives (460 - 160) / 400 = 0.75 of the default
    // range of 0 to 1.
    Input::InjectPointer(PointerAction::Press, 360 + 100, 640);  // three quarters along
    rt.Step(0.016);
    EXPECT_NEAR(s->value(), 0.75f, 0.01f);
    // The point (60, 700) is outside the slider both ways. The drag still belongs to the widget
    // that took the press, and the value is held at the minimum.
    Input::InjectPointer(PointerAction::Drag, 360 - 300, 700);  // past the start
    Input::InjectPointer(PointerAction::Release, 360 - 300, 700);
    rt.Step(0.016);
    EXPECT_EQ(s->value(), 0.0f);
    s->SetValue(0.25f);
    // A value set from code moves the fill too: 0.25 of 400 is 100. No step comes between the call
    // and this check.
    EXPECT_NEAR(s->fillRect->Size().x, 100.0f, 0.01f);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOnAndReportsEachChange) {
    // The group sits on the canvas, but being its children does not enrol the toggles; each joins
    // through SetGroup.
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::vector<std::pair<int, bool>> events;
    for (int i = 0; i < 3; ++i) {
        auto* tg = Widget("Toggle", canvas, {100, 100}, {-200.0f + 200.0f * i, 0})->AddComponent<Toggle>();
        tg->SetGroup(group);
        // The index is captured by value because i changes with each turn of the loop; the list is
        // captured by reference and outlives the taps.
        tg->onValueChanged.Subscribe([&events, i](bool on) { events.emplace_back(i, on); });
        t.push_back(tg);
    }
    // The first toggle is switched on silently, so the list below holds just what the tap caused.
    t[0]->SetIsOnWithoutNotify(true);
    Tap(360, 640);  // the middle toggle
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_TRUE(t[1]->isOn());
    // Order matters here: the toggle that was on reports going off before the tapped one reports
    // going on.
    EXPECT_EQ(events, (std::vector<std::pair<int, bool>>{{0, false}, {1, true}}));
    Tap(360, 640);  // the one that is on stays on
    EXPECT_TRUE(t[1]->isOn());
    // With this set, the same tap that was refused a moment ago may switch off the last toggle and
    // leave the group with none on.
    group->allowSwitchOff = true;
    Tap(360, 640);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetsTest, DropdownOpensSelectsAndClosesAndATapOutsideChangesNothing) {
    GameObject* obj = Widget("Language", canvas, {400, 80}, {0, 200});
    GameObject* caption = GameObject::Create("Caption", obj);
    caption->AddComponent<RectTransform>()->Stretch();
    auto* dd = obj->AddComponent<Dropdown>();
    dd->captionText = caption->AddComponent<Text>();
    dd->model.options = {"English", "한국어", "日本語"};
    std::vector<int> picked;
    dd->model.onValueChanged.Subscribe([&](int v) { picked.push_back(v); });
    // The options were filled in after the component was added, so a step runs before the caption
    // is compared with the first of them. That initial caption is not reported as a pick, as the
    // check on picked shows later.
    rt.Step(0.016);
    EXPECT_EQ(dd->captionText->text, "English");

    Tap(360, 640 - 200);
    // An ASSERT rather than an EXPECT: the next tap is aimed at an item of the open list and would
    // mean nothing if the list were closed.
    ASSERT_TRUE(dd->IsExpanded());
    // The list opens below the caption; items are itemHeight (72) tall after an 8-unit margin.
    const float firstItemY = 640 - 200 + 40 + 4 + 8 + 36;
    // The first item's middle is 440 + 40 + 4 + 8 + 36 = 528; two items of 72 further down is 672,
    // the middle of the third, which is index 2.
    Tap(360, firstItemY + 72 * 2);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(picked, std::vector<int>{2});
    EXPECT_EQ(dd->captionText->text, "日本語");

    Tap(360, 640 - 200);
    ASSERT_TRUE(dd->IsExpanded());
    // This point is left of the dropdown, which starts at x 160, and far below its last item,
    // which ends at y 708. It must close the list and keep the choice.
    Tap(100, 1200);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(WidgetsTest, GridPlacesCellsRowByRowAndGrowsItsContent) {
    GameObject* content = GameObject::Create("Content", canvas);
    auto* rect = content->AddComponent<RectTransform>();
    // The width just fits a row, 3 * 100 + 2 * 20 = 340. The height of 10 is a placeholder that
    // fitHeight replaces.
    rect->SetSize({340, 10});
    auto* grid = content->AddComponent<GridLayout>();
    grid->cellSize = {100, 100};
    grid->spacing = {20, 10};
    grid->constraintCount = 3;
    grid->centerRows = false;
    grid->fitHeight = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
        GameObject* c = GameObject::Create("Cell", content);
        cells.push_back(c->AddComponent<RectTransform>());
    }
    // The layout is asked for directly, so the positions can be read without running a step.
    grid->ApplyLayout();
    // Seven cells in rows of three need three rows, the last holding one cell: 320 units with the
    // two gaps.
    EXPECT_FLOAT_EQ(rect->Size().y, 3 * 100 + 2 * 10);
    // Read after the layout on purpose: the cell positions are checked from the top edge, which
    // depends on the new height.
    const Rect r = rect->rect();
    EXPECT_FLOAT_EQ(cells[0]->transform().LocalPosition().x, r.x + 50);
    // Positions are cell centres: two cells and two gaps come first, so 2 * (100 + 20) + 50 = 290.
    EXPECT_FLOAT_EQ(cells[2]->transform().LocalPosition().x, r.x + 290);
    EXPECT_FLOAT_EQ(cells[3]->transform().LocalPosition().y, r.y + r.height - 160);
    // Rows go down from the top edge: row one is centred at 100 + 10 + 50 = 160 below it, row two
    // at 2 * 110 + 50 = 270.
    EXPECT_FLOAT_EQ(cells[6]->transform().LocalPosition().y, r.y + r.height - 270);
}

// The canvas lays its widgets out on its way down the tree, each told its parent's size: a widget
// anchored to a corner two levels down follows its grandparent's resize in the next layout.
TEST_F(WidgetsTest, AWidgetAnchoredTwoLevelsDownFollowsItsGrandparentsResize) {
    GameObject* panel = Widget("Panel", canvas, {400, 200}, {30, -20});
    GameObject* band = GameObject::Create("Band", panel);
    // Stretched over the panel, the band has no size of its own to set, so the panel's new size
    // must pass through it to reach the badge.
    band->AddComponent<RectTransform>()->Stretch();
    GameObject* badge = GameObject::Create("Badge", band);
    auto* b = badge->AddComponent<RectTransform>();
    // Both anchors and the pivot are the top right corner, so the anchored position is simply the
    // offset from the band's corner to the badge's, and the badge keeps its own size.
    b->SetAnchors({1, 1}, {1, 1});
    b->pivot = {1, 1};
    b->SetSize({50, 50});
    b->SetAnchoredPosition({-10, -5});
    auto* p = panel->GetComponent<RectTransform>();
    // The first size equals the starting one; the next grows the panel and the last shrinks it
    // below the start, so a stale parent size would show either way.
    for (const Vector2 size : {Vector2{400, 200}, Vector2{600, 300}, Vector2{250, 120}}) {
        p->sizeDelta = size;
        canvas->GetComponent<Canvas>()->Layout();  // as every drawn frame does
        const auto pc = p->GetWorldCorners();
        const auto bc = b->GetWorldCorners();
        // Top-right corners, in world units (the canvas scales canvas units to pixels).
        const float s = canvas->GetComponent<Canvas>()->scaleFactor();
        EXPECT_NEAR(bc[2].x, pc[2].x - 10 * s, 1e-3f) << size.x;
        EXPECT_NEAR(bc[2].y, pc[2].y - 5 * s, 1e-3f) << size.x;
        // Corner 0 is the bottom left and corner 2 the top right. Their distance stays 50 canvas
        // units whatever the panel's size.
        EXPECT_NEAR(bc[2].x - bc[0].x, 50 * s, 1e-3f) << size.x;
    }
}

TEST_F(WidgetsTest, ScrollAreaScrollsByDragWithoutClickingAndATapStillClicks) {
    GameObject* view = Widget("Scroll", canvas, {400, 400}, {0, 0});
    auto* area = view->AddComponent<ScrollArea>();
    GameObject* content = GameObject::Create("Content", view);
    auto* contentRect = content->AddComponent<RectTransform>();
    // Only the width counts here. The grid sets the height from its ten rows, 10 * 100 = 1000,
    // leaving 1000 - 400 = 600 units to scroll in this viewport.
    contentRect->SetSize({400, 10});
    auto* grid = content->AddComponent<GridLayout>();
    grid->cellSize = {400, 100};
    grid->constraintCount = 1;
    grid->fitHeight = true;
    area->content = contentRect;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        GameObject* item = Widget("Item", content, {400, 100}, {0, 0});
        item->AddComponent<Button>()->onClick.Subscribe([&clicks] { ++clicks; });
    }
    rt.Step(0.016);
    EventSystem::LayoutAll();  // the display does it before each frame; here no display runs
    EXPECT_FLOAT_EQ(contentRect->Size().y, 1000);

    // The press lands on an item's button. Moving 700 - 500 = 200 pixels up turns the gesture into
    // a scroll, so the button must give up its click and the content rises by 200.
    Input::InjectPointer(PointerAction::Press, 360, 700);
    Input::InjectPointer(PointerAction::Drag, 360, 650);
    Input::InjectPointer(PointerAction::Drag, 360, 500);
    Input::InjectPointer(PointerAction::Release, 360, 500);
    rt.Step(0.016);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(contentRect->AnchoredPosition().y, 200.0f, 0.01f);

    // Far past the end: held at the last row.
    Input::InjectPointer(PointerAction::Press, 360, 800);
    // Another 700 pixels would bring the offset to 900, but the content can move by 600 at most,
    // which is a normalized position of 1.
    Input::InjectPointer(PointerAction::Drag, 360, 100);
    Input::InjectPointer(PointerAction::Release, 360, 100);
    rt.Step(0.016);
    EXPECT_NEAR(area->verticalNormalizedPosition(), 1.0f, 1e-4);

    // With the offset at 600, the screen's middle falls 800 units down the content, right on the
    // edge between two items. Exactly one of them may count the tap.
    Tap(360, 640);
    EXPECT_EQ(clicks, 1);
    // Items scrolled out of the viewport take no taps.
    Tap(360, 640 - 250);
    // The tap at y 390 is above the viewport's top edge at 440. An item does lie there, 550 units
    // down the content, but it is outside the view.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
