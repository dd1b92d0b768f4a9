// A window closed in the middle of a frame's Update (its object deactivated or destroyed, its
// canvas or picture disabled) leaves nothing behind: the next frame the window shows must be the
// picture a whole redraw gives, without a pixel of the closed window, however the frame was drawn.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Runs `act` in its Update of the frame `when` says, once.
class Closer : public Component {
  public:
    std::function<void()> act;
    bool armed = false;
    void Update() override {
        if (!armed || !act) return;
        armed = false;
        act();
    }
};

struct Window {
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
};

Window BuildWindow(int sortingOrder, Vector2 at) {
    Window w;
    w.canvas = GameObject::Create("Canvas" + std::to_string(sortingOrder));
    w.canvas->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    w.panel = GameObject::Create("Panel", w.canvas);
    auto* rt = w.panel->AddComponent<RectTransform>();
    rt->SetSize({300, 200});
    rt->SetAnchoredPosition(at);
    w.image = w.panel->AddComponent<Image>();
    w.image->color = {0.95f, 0.2f, 0.6f, 1.0f};
    GameObject* label = GameObject::Create("Label", w.panel);
    label->AddComponent<RectTransform>()->SetSize({300, 200});
    w.label = label->AddComponent<Text>();
    w.label->text = "Paused";
    w.label->fontSize = 48;
    w.label->alignment = TextAnchor::MiddleCenter;
    return w;
}

struct CloseCase {
    const char* name;
    bool closerFirst;  // the closer's Update runs before the window's parts were made
    std::function<void(Window&)> close;
};

class ClosedMidFrame : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ClosedMidFrame, LeavesNoPixelsInTheNextPresentedFrame) {
    const CloseCase& c = GetParam();
    Runtime rt;
    rt.Scenes().Register(0, "Test", nullptr);
    rt.Scenes().LoadScene(0);
    rt.Step(0.016);
    Display display;
    DisplayOptions o;
    o.headless = true;
    o.width = 360;
    o.height = 640;
    ASSERT_TRUE(display.Open(rt, o));
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
    Closer* closer = nullptr;
    if (c.closerFirst) closer = GameObject::Create("Closer")->AddComponent<Closer>();
    // The board under the window keeps moving, so every frame is drawn in part.
    auto board = Texture::Create(40, 40);
    board->Fill({0.2f, 0.8f, 0.3f, 1.0f});
    auto* mover = GameObject::Create("Mover")->AddComponent<SpriteRenderer>();
    mover->sprite = Sprite(board);
    BuildWindow(0, {0, -200});  // another window below, which stays
    Window w = BuildWindow(1, {0, 100});
    if (!c.closerFirst) closer = GameObject::Create("Closer")->AddComponent<Closer>();
    closer->act = [&] { c.close(w); };
    for (int i = 0; i < 5; ++i) {
        mover->transform().SetLocalPosition({-1.0f + 0.1f * i, 0, 0});
        rt.Step(0.016);
    }
    // The window stands at (0, 100) canvas units above the middle: its centre on the screen.
    const int cx = 180, cy = 320 - static_cast<int>(100 * display.height() / 1280.0f);
    auto shownBefore = display.ReadShownFrame();
    ASSERT_TRUE(shownBefore);
    const Rgba8 panel = shownBefore->GetPixel8(cx, cy - 40);
    ASSERT_GT(panel.r, 200) << "the window is on screen before it closes";
    const uint64_t partialBefore = display.PartialFrames();
    closer->armed = true;
    mover->transform().SetLocalPosition({-0.4f, 0.1f, 0});
    rt.Step(0.016);
    auto shown = display.ReadShownFrame();
    ASSERT_TRUE(shown);
    EXPECT_GT(display.PartialFrames(), partialBefore) << "the closing frame was drawn in part";
    const Rgba8 after = shown->GetPixel8(cx, cy - 40);
    EXPECT_FALSE(after.r > 200 && after.g < 80) << "the closed window's picture stayed on screen";
    auto whole = display.CaptureFrame();
    ASSERT_TRUE(whole);
    EXPECT_EQ(
        std::memcmp(shown->Pixels(), whole->Pixels(), static_cast<size_t>(shown->pitch()) * shown->height()),
        0)
        << "the window differs from a whole redraw of the same frame";
    // And the next frames stay right as the board moves on.
    for (int i = 0; i < 3; ++i) {
        mover->transform().SetLocalPosition({-0.3f + 0.1f * i, 0.1f, 0});
        rt.Step(0.016);
        auto next = display.ReadShownFrame();
        auto again = display.CaptureFrame();
        ASSERT_TRUE(next && again);
        EXPECT_EQ(
            std::memcmp(next->Pixels(), again->Pixels(), static_cast<size_t>(next->pitch()) * next->height()),
            0)
            << "frame " << i << " after the close";
    }
    display.Close();
}

const CloseCase kCases[] = {
    {"PanelDeactivated", false, [](Window& w) { w.panel->SetActive(false); }},
    {"PanelDeactivatedByAnEarlierUpdate", true, [](Window& w) { w.panel->SetActive(false); }},
    {"CanvasDeactivated", false, [](Window& w) { w.canvas->SetActive(false); }},
    {"CanvasDisabled", false, [](Window& w) { w.canvas->GetComponent<Canvas>()->SetEnabled(false); }},
    {"PictureAndLabelDisabled", true,
     [](Window& w) {
         w.image->SetEnabled(false);
         w.label->SetEnabled(false);
     }},
    {"PanelDestroyed", false, [](Window& w) { GameObject::Destroy(w.panel); }},
    {"CanvasDestroyed", true, [](Window& w) { GameObject::Destroy(w.canvas); }},
    {"PictureDestroyedAtOnce", false,
     [](Window& w) {
         GameObject::DestroyImmediate(w.image);
         w.label->text.clear();
     }},
};

INSTANTIATE_TEST_SUITE_P(Ways, ClosedMidFrame, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace
