// The night sky on any window shape: on a 2:1 wide window, in the world behind the stage and on a
// menu's canvas, copies of the sky picture cover every pixel, each kept to the picture's own shape
// (the stars are not stretched), and neighbouring copies meet without a seam.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shell/art/SkyFill.h"
#include "shell/art/UiKit.h"
#include "support/InstalledArt.h"

namespace {

using namespace engine;

// Checks that SkyFill covers windows of different shapes with unstretched copies of one picture.
// Every SkyFillTest runs once per Shape: SetUp opens a headless display of that size, the test
// builds a sky for a camera or a canvas, steps the runtime so it fits itself, then checks its
// reported size and copies. The first two tests also scan a captured frame for bare pixels and
// seams, using a magenta camera background as the colour that must not appear.
struct Shape {
    const char* tag;
    int w, h;
};

class SkyFillTest : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        DisplayOptions o;
        o.headless = true;
        o.width = GetParam().w;
        o.height = GetParam().h;
        ASSERT_TRUE(display.Open(rt, o));
    }
    void TearDown() override {
        display.Close();
        // The screen size is static and outlives the fixture, so it is put back to the reference
        // size for whatever runs next in the process.
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    }
    std::string Save(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(TORELLO_BIN_DIR) / "screens";
        std::filesystem::create_directories(dir);
        // The shape's tag is part of the file name, so the two runs of a test write separate
        // pictures, such as sky_world_portrait.png and sky_world_wide.png.
        const std::string path = (dir / (name + "_" + GetParam().tag + ".png")).string();
        EXPECT_TRUE(display.SaveScreenshot(path));
        return path;
    }
    // Every pixel is the sky's (never the camera's clear colour), and no column of the picture
    // shows an edge from top to bottom.
    void ExpectCoveredWithoutSeams(const Texture& shot, Rgba8 clear) {
        // Samples every third column of every seventh row rather than each pixel, which is enough
        // to find an uncovered strip. Alpha is ignored in the comparison.
        int bare = 0;
        for (int y = 0; y < shot.height(); y += 7) {
            for (int x = 0; x < shot.width(); x += 3) {
                const Rgba8 p = shot.GetPixel8(x, y);
                bare += (p.r == clear.r && p.g == clear.g && p.b == clear.b) ? 1 : 0;
            }
        }
        EXPECT_EQ(bare, 0) << "pixels the sky leaves uncovered";
        // A seam is a column where the colour jumps on most rows; a star jumps on a few only.
        int seams = 0;
        const auto jump = [](Rgba8 p, Rgba8 q) {
            return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        };
        // The two pixel margin keeps x - 2 and x + 2 inside the picture. Comparing across four
        // pixels also notices an edge that is slightly blurred.
        for (int x = 2; x < shot.width() - 2; ++x) {
            int rows = 0, jumps = 0;
            for (int y = 20; y < shot.height() - 20; y += 11, ++rows)
                jumps += jump(shot.GetPixel8(x - 2, y), shot.GetPixel8(x + 2, y)) > 9 ? 1 : 0;
            // A column counts once more than a third of its sampled rows jump. At a height of 640
            // there are 55 rows, so 19 jumps make a seam and 18 do not.
            if (jumps * 3 > rows) ++seams;
        }
        EXPECT_EQ(seams, 0) << "columns where the sky's colour jumps on most rows";
    }

    InstalledArt installedArt;  // outlives the runtime
    Runtime rt;
    Display display;
};

TEST_P(SkyFillTest, TheWorldSkyFillsTheCameraWithoutStretching) {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    // Magenta is far from a night sky, and it is the same colour as the {255, 0, 255, 255} passed
    // to the coverage check.
    cam->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    camObj->transform().SetPosition({0, 0, -10});
    SkyFill* sky = BuildWorldSky(*cam, 30.0f);
    rt.Step(0.016);
    rt.Step(0.016);
    float left = 0, bottom = 0, w = 0, h = 0;
    cam->VisibleWorldRect(left, bottom, w, h);
    EXPECT_NEAR(sky->FittedSize().x, w, 1e-3f);
    EXPECT_NEAR(sky->FittedSize().y, h, 1e-3f);
    // A copy as tall as the view is TileAspect() * h wide. If the aspect were 0.6 and the view
    // twice as wide as high, three copies would span only 1.8h, so the odd count would have to be
    // five.
    EXPECT_GE(sky->TileCount() * sky->TileAspect() * h, w) << "the copies span the width";
    EXPECT_EQ(sky->TileCount() % 2, 1) << "one copy in the middle";
    // Each copy is scaled alike on both sides.
    for (GameObject* copy : sky->gameObject().Children()) {
        // Inactive copies are not drawn, and the child named Glow is not a copy of the picture, so
        // neither is held to the rule.
        if (!copy->activeSelf() || copy->name() == "Glow") continue;
        EXPECT_FLOAT_EQ(copy->transform().LocalScale().x, copy->transform().LocalScale().y) << copy->name();
    }
    Save("sky_world");
    auto shot = display.CaptureFrame();
    ASSERT_TRUE(shot);
    ExpectCoveredWithoutSeams(*shot, {255, 0, 255, 255});
}

TEST_P(SkyFillTest, TheCanvasSkyFillsTheScreenWithoutStretching) {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* bg = UiKit::Fill(canvas, "Background");
    SkyFill* sky = BuildCanvasSky(bg);
    rt.Step(0.016);
    rt.Step(0.016);
    const Vector2 size = sky->FittedSize();
    // Stops here if nothing was fitted, since the next check divides by this height.
    ASSERT_GT(size.y, 0.0f);
    EXPECT_NEAR(size.x / size.y, static_cast<float>(GetParam().w) / static_cast<float>(GetParam().h), 0.01f)
        << "fitted to the canvas, which has the window's shape";
    for (GameObject* copy : sky->gameObject().Children()) {
        if (!copy->activeSelf() || copy->name() == "Glow") continue;
        // On a canvas a copy's shape is read from its rectangle instead of its transform's scale,
        // so the width to height ratio is compared with the picture's.
        const Vector2 s = UiKit::RectOf(copy)->Size();
        EXPECT_NEAR(s.x / s.y, sky->TileAspect(), 1e-3f) << copy->name() << ": the picture's own shape";
    }
    Save("sky_canvas");
    auto shot = display.CaptureFrame();
    ASSERT_TRUE(shot);
    ExpectCoveredWithoutSeams(*shot, {255, 0, 255, 255});
}

TEST_P(SkyFillTest, TheSkyFollowsTheWindowWhenItsShapeChanges) {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    SkyFill* sky = BuildWorldSky(*cam, 30.0f);
    rt.Step(0.016);
    const int before = sky->TileCount();
    // The window made twice as wide again.
    display.Close();
    // Only the display is reopened. The camera and sky objects live on in the runtime, so the
    // existing sky has to refit itself within the single step that follows.
    DisplayOptions o;
    o.headless = true;
    o.width = GetParam().w * 2;
    o.height = GetParam().h;
    ASSERT_TRUE(display.Open(rt, o));
    rt.Step(0.016);
    // The height is unchanged and the width doubled, so the portrait window goes from 0.5625 to
    // 1.125 times as wide as high and the wide one from 2 to 4.
    EXPECT_GT(sky->TileCount(), before);
    float left = 0, bottom = 0, w = 0, h = 0;
    cam->VisibleWorldRect(left, bottom, w, h);
    EXPECT_GE(sky->TileCount() * sky->TileAspect() * h, w);
}

// The tag also becomes the test name's suffix, so each must be unique and hold only characters
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Windows, SkyFillTest,
                         ::testing::Values(Shape{"portrait", 540, 960}, Shape{"wide", 1280, 640}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
