// A canvas draws its kept quads again while nothing it is laid out or drawn from has changed. Every
// kind of change a screen makes (a text, a colour, a picture, a widget switched off, a parent
// moved, a size that drives the layout, a clip, the order of canvases, the window's size, the
// camera) must show in the very next frame: the planned frame is compared, quad by quad, with one
// planned with every canvas laid out and drawn afresh.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/FramePlan.h"
#include "engine/render/QuadPlacement.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

std::shared_ptr<Texture> Picture(Color c, int w = 40, int h = 40) {
    auto t = Texture::Create(w, h);
    t->Fill(c);
    return t;
}

// Each quad of each pass, by everything that decides its pixels, and the passes' order of drawing.
struct PlannedFrame {
    std::vector<std::vector<uint64_t>> quads;
    std::vector<std::vector<std::pair<size_t, size_t>>> spans;
    bool operator==(const PlannedFrame&) const = default;
};

class KeptCanvasQuadsTest : public ::testing::Test {
  public:
    void SetUp() override {
        Canvas::SetKeepingQuads(true);
        Screen::SetSize(w, h);
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        // A picture in the world, between the camera canvas's plane and the camera.
        GameObject* ring = GameObject::Create("Ring");
        ring->AddComponent<SpriteRenderer>()->sprite = Sprite(Picture({0.9f, 0.2f, 0.2f, 1}, 200, 200));
        ring->transform().SetLocalPosition({0, 1.5f, 0});

        // An overlay: a sliced panel with a label, a group that moves with a stretched child, a
        // scrolled list of rows, and a grid.
        overlay = GameObject::Create("Overlay")->AddComponent<Canvas>();
        overlay->sortingOrder = 1;
        GameObject* panel = Widget("Panel", &overlay->gameObject(), {300, 200}, {0, 300});
        panelImage = panel->AddComponent<Image>();
        panelImage->sprite = Sprite(Picture({0.8f, 0.4f, 0.2f, 1}));
        panelImage->sprite.border = {8, 8, 8, 8};
        panelImage->type = Image::Type::Sliced;
        GameObject* label = Widget("Label", panel, {300, 80}, {0, 0});
        text = label->AddComponent<Text>();
        text->text = "Score 10";
        text->fontSize = 40;
        text->alignment = TextAnchor::MiddleCenter;
        text->outlineWidth = 2;
        group = Widget("Group", &overlay->gameObject(), {200, 100}, {-150, -100});
        group->AddComponent<Image>()->color = {0.2f, 0.6f, 0.9f, 0.8f};
        GameObject* fill = Widget("Fill", group, {0, 0}, {0, 0});
        fillRect = fill->GetComponent<RectTransform>();
        fillRect->Stretch();
        fillImage = fill->AddComponent<Image>();
        fillImage->sprite = Sprite(Picture({0.1f, 0.9f, 0.3f, 1}));
        fillImage->type = Image::Type::Filled;
        fillImage->fillAmount = 0.5f;
        GameObject* list = Widget("List", &overlay->gameObject(), {300, 300}, {150, -350});
        scroll = list->AddComponent<ScrollArea>();
        GameObject* content = Widget("Content", list, {300, 900}, {0, 0});
        scroll->content = content->GetComponent<RectTransform>();
        for (int i = 0; i < 9; ++i) {
            GameObject* row = Widget("Row", content, {280, 90}, {0, 400.0f - i * 100.0f});
            row->AddComponent<Image>()->color = {0.2f + 0.08f * i, 0.8f, 0.4f, 1};
        }
        GameObject* gridObj = Widget("Grid", &overlay->gameObject(), {300, 200}, {0, -600});
        grid = gridObj->AddComponent<GridLayout>();
        grid->cellSize = {60, 60};
        for (int i = 0; i < 6; ++i) {
            GameObject* cell = Widget("Cell", gridObj, {60, 60}, {0, 0});
            cell->AddComponent<Image>()->color = {0.9f, 0.1f * i, 0.5f, 1};
            cells.push_back(cell);
        }

        // A second overlay over the first, and a canvas standing in front of the camera.
        top = GameObject::Create("Top")->AddComponent<Canvas>();
        top->sortingOrder = 2;
        Widget("Badge", &top->gameObject(), {120, 120}, {0, 250})->AddComponent<Image>()->color = {1, 1, 0,
                                                                                                   0.7f};
        inWorld = GameObject::Create("In the world")->AddComponent<Canvas>();
        inWorld->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
        inWorld->planeZ = 5;
        GameObject* sign = Widget("Sign", &inWorld->gameObject(), {200, 60}, {0, 400});
        sign->AddComponent<Image>()->color = {0.5f, 0.5f, 0.5f, 1};
        signText = Widget("SignText", sign, {200, 60}, {0, 0})->AddComponent<Text>();
        signText->text = "7";
        signText->fontSize = 30;
        rt.Step(0.016);
    }
    void TearDown() override { Canvas::SetKeepingQuads(true); }

    GameObject* Widget(const char* name, GameObject* parent, Vector2 size, Vector2 pos) {
        GameObject* o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->SetSize(size);
        r->SetAnchoredPosition(pos);
        return o;
    }

    PlannedFrame Plan(bool keeping) {
        Canvas::SetKeepingQuads(keeping);
        Screen::SetSize(w, h);
        PlanFrame(passes, w, h, true);
        PlannedFrame f;
        for (const Pass& p : passes) {
            std::vector<uint64_t> q;
            for (const ScreenQuad& quad : p.list.quads) q.push_back(QuadHash(quad, p.list));
            // The placements and hashes a pass takes again from the last frame are those the
            // quads have now.
            EXPECT_EQ(p.hashes, q);
            for (size_t i = 0; i < p.list.quads.size(); ++i) {
                const Placement now = PlaceQuad(p.list.quads[i], p.list, p.w, p.h, true);
                const Placement& kept = p.placed[i];
                EXPECT_TRUE(now.visible == kept.visible && now.box == kept.box && now.exact == kept.exact &&
                            now.resample == kept.resample && now.rotated == kept.rotated &&
                            now.src == kept.src && now.x0 == kept.x0 && now.y0 == kept.y0 &&
                            now.iw == kept.iw && now.ih == kept.ih)
                    << "quad " << i;
            }
            f.quads.push_back(std::move(q));
            f.spans.push_back(p.spans);
        }
        ReleasePasses(passes);
        Canvas::SetKeepingQuads(true);
        return f;
    }
    uint64_t KeptFrames() const { return overlay->KeptFrames() + top->KeptFrames() + inWorld->KeptFrames(); }

    Runtime rt;
    int w = 360, h = 640;
    std::vector<Pass> passes;
    Camera* camera = nullptr;
    Canvas* overlay = nullptr;
    Canvas* top = nullptr;
    Canvas* inWorld = nullptr;
    Image* panelImage = nullptr;
    Text* text = nullptr;
    Text* signText = nullptr;
    GameObject* group = nullptr;
    RectTransform* fillRect = nullptr;
    Image* fillImage = nullptr;
    ScrollArea* scroll = nullptr;
    GridLayout* grid = nullptr;
    std::vector<GameObject*> cells;
};

TEST_F(KeptCanvasQuadsTest, AStillFrameDrawsTheKeptQuadsAndTheSameFrame) {
    const PlannedFrame first = Plan(true);
    const uint64_t kept = KeptFrames();
    const PlannedFrame again = Plan(true);
    EXPECT_EQ(KeptFrames(), kept + 3) << "every canvas stood still";
    EXPECT_EQ(again, first);
    EXPECT_EQ(Plan(false), first);
    // Planning afresh in between leaves what the canvases keep as it was.
    const PlannedFrame third = Plan(true);
    EXPECT_EQ(KeptFrames(), kept + 6);
    EXPECT_EQ(third, first);
}

// What a canvas keeps holds no picture alive: a picture its widget lets go of goes at once.
TEST_F(KeptCanvasQuadsTest, KeptQuadsHoldNoPictureAlive) {
    std::weak_ptr<Texture> picture = panelImage->sprite.texture;
    Plan(true);
    Plan(true);
    panelImage->sprite = Sprite(Picture({0, 0, 1, 1}));
    EXPECT_TRUE(picture.expired());
    const PlannedFrame kept = Plan(true);
    EXPECT_EQ(kept, Plan(false));
    // Switched off and on, a canvas draws what its widgets show then.
    overlay->SetEnabled(false);
    overlay->SetEnabled(true);
    EXPECT_EQ(Plan(true), kept);
}

struct ChangeCase {
    const char* name;
    std::function<void(KeptCanvasQuadsTest&)> change;
};

class EveryChangeShows : public KeptCanvasQuadsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(EveryChangeShows, InTheNextFrameAsInAFramePlannedAfresh) {
    Plan(true);
    const PlannedFrame before = Plan(true);
    GetParam().change(*this);
    rt.Step(0.016);  // what was destroyed goes at the end of the frame
    const PlannedFrame kept = Plan(true);
    const PlannedFrame afresh = Plan(false);
    EXPECT_EQ(kept, afresh);
    EXPECT_NE(kept, before) << "the change is one that shows";
    // And the frame after it is the same again, from the quads kept at the change.
    const uint64_t keptFrames = KeptFrames();
    EXPECT_EQ(Plan(true), afresh);
    EXPECT_GT(KeptFrames(), keptFrames);
}

using T = KeptCanvasQuadsTest;
const ChangeCase kChanges[] = {
    {"TextString", [](T& t) { t.text->text = "Score 11"; }},
    {"TextColour",
     [](T& t) {
         t.text->color = {1, 0, 0, 1};
     }},
    {"TextFontSize", [](T& t) { t.text->fontSize = 44; }},
    {"TextOutlineColour",
     [](T& t) {
         t.text->outlineColor = {0, 0, 1, 1};
     }},
    {"TextAlignment", [](T& t) { t.text->alignment = TextAnchor::UpperLeft; }},
    {"CameraCanvasText", [](T& t) { t.signText->text = "8"; }},
    {"ImageColour",
     [](T& t) {
         t.panelImage->color = {0.1f, 0.1f, 0.1f, 1};
     }},
    {"ImageTint",
     [](T& t) {
         t.panelImage->SetTint({0.5f, 0.5f, 0.5f, 1});
     }},
    {"ImageSprite",
     [](T& t) {
         t.panelImage->sprite = Sprite(Picture({0, 1, 0, 1}, 60, 60));
     }},
    {"ImageSpriteBorder",
     [](T& t) {
         t.panelImage->sprite.border = {16, 4, 16, 4};
     }},
    {"ImageType", [](T& t) { t.panelImage->type = Image::Type::Simple; }},
    {"FillAmount", [](T& t) { t.fillImage->fillAmount = 0.75f; }},
    {"FillMethod", [](T& t) { t.fillImage->fillMethod = Image::FillMethod::Vertical; }},
    {"GraphicDisabled", [](T& t) { t.panelImage->SetEnabled(false); }},
    {"ObjectInactive", [](T& t) { t.group->SetActive(false); }},
    {"ParentMoved",
     [](T& t) {
         t.group->transform().SetLocalPosition({-100, -40, 0});
     }},
    {"ParentScaled",
     [](T& t) {
         t.group->transform().SetLocalScale({1.5f, 1.5f, 1});
     }},
    {"ParentTurned", [](T& t) { t.group->transform().SetLocalRotationZ(30); }},
    {"LayoutDrivingSize",
     [](T& t) {
         t.group->GetComponent<RectTransform>()->sizeDelta = {260, 140};
     }},
    {"Anchors",
     [](T& t) {
         t.fillRect->anchorMax = {0.5f, 1};
     }},
    {"Pivot",
     [](T& t) {
         t.group->GetComponent<RectTransform>()->pivot = {0, 0};
     }},
    {"ClipScrolled",
     [](T& t) {
         t.scroll->content->SetAnchoredPosition({0, 200});
     }},
    {"ClipOff", [](T& t) { t.scroll->SetEnabled(false); }},
    {"GridCellSize",
     [](T& t) {
         t.grid->cellSize = {80, 50};
     }},
    {"GridCellHidden", [](T& t) { t.cells[1]->SetActive(false); }},
    {"SiblingOrder", [](T& t) { t.group->SetAsFirstSibling(); }},
    {"WidgetAdded",
     [](T& t) {
         t.Widget("New", t.group, {30, 30}, {10, 10})->AddComponent<Image>()->color = {1, 1, 1, 1};
     }},
    {"WidgetDestroyed", [](T& t) { GameObject::Destroy(t.cells[2]); }},
    {"ImageRemoved", [](T& t) { GameObject::DestroyImmediate(t.panelImage); }},
    {"Reparented", [](T& t) { t.cells[0]->SetParent(t.group); }},
    {"CanvasOrder", [](T& t) { t.top->sortingOrder = 0; }},
    {"CanvasDisabled", [](T& t) { t.top->SetEnabled(false); }},
    {"ReferenceResolution",
     [](T& t) {
         t.overlay->referenceResolution = {540, 960};
     }},
    {"WindowResized",
     [](T& t) {
         t.w = 480;
         t.h = 640;
     }},
    {"CameraMoved",
     [](T& t) {
         t.camera->transform().SetLocalPosition({0.5f, -0.3f, -10});
     }},
    {"CameraZoomed", [](T& t) { t.camera->orthographicSize = 4; }},
    {"CanvasMode", [](T& t) { t.top->renderMode = Canvas::RenderMode::ScreenSpaceCamera; }},
    {"CanvasPlane", [](T& t) { t.inWorld->planeZ = -20; }},
    {"PictureRepainted",
     [](T& t) {
         t.panelImage->sprite.texture->Fill({0.3f, 0.3f, 0.9f, 1});
     }},
};

INSTANTIATE_TEST_SUITE_P(Canvas, EveryChangeShows, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
