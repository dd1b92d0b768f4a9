// The game's own art on headless frames: the column covering hides a waiting ring but not one
// shown early, a dialog's button takes the click the backdrop never sees, and the sample screens
// are written as PNG (build/…/screens/) for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "shell/art/ArtPreview.h"
#include "shell/art/GameArt.h"
#include "support/InstalledArt.h"

namespace {

using namespace engine;

// Exercises the shell's art on a real headless display. Each test builds objects through
// ArtPreview or directly from GameArt sprites, advances the Runtime so they are laid out and
// drawn, then reads pixels from a captured frame or counts clicks. Save writes the last picture
// under the build directory. The fixture loads a scene and opens a 720 by 1280 display first, and
// the pixel and pointer coordinates in the tests depend on that size.
class ArtScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        // Input state is static, so anything an earlier test left there is cleared before this one
        // injects its own pointer events.
        Input::Reset();
        DisplayOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        ASSERT_TRUE(display.Open(rt, o));
    }

    void Save(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(TORELLO_BIN_DIR) / "screens";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(display.SaveScreenshot((dir / (name + ".png")).string()));
    }

    static bool Near(Rgba8 a, Rgba8 b, int tol) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }

    InstalledArt installedArt;  // outlives the runtime
    Runtime rt;
    Display display;
};

TEST_F(ArtScreensTest, TheCoveringHidesAWaitingRingAtMinus2ButNotOneAtMinus6) {
    Camera* cam = ArtPreview::MakeCamera();
    const GameArt& art = GameArt::Instance();
    auto place = [](const char* name, const Sprite& s, Vector3 p) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetLocalPosition(p);
        o->AddComponent<SpriteRenderer>()->sprite = s;
    };
    // The three covers share z -4. The first two will each get a ring, while the third stays bare
    // as the reference for what an uncovered sample of the covering looks like.
    place("Cover A", art.BucketCover(), {-1, 2, -4});
    place("Cover B", art.BucketCover(), {1, 2, -4});
    place("Cover alone", art.BucketCover(), {0, -2, -4});
    rt.Step(0.016);
    auto frame = display.CaptureFrame();
    // Captures frame by reference, so after frame is reassigned below the same lambda reads the
    // newer picture.
    auto at = [&](float x, float y) {
        const Vector2 p = cam->WorldToScreenPoint({x, y, 0});
        return frame->GetPixel8(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Taken 0.15 right of and 0.03 below the lone cover's centre. The later samples use the same
    // offset, -1 + 0.15 = -0.85 and 2 - 0.03 = 1.97, so all three compare the same spot of the
    // cover picture.
    const Rgba8 coverOnly = at(0.15f, -2.03f);

    place("Waiting", art.TorusImage(0), {-1, 2, -2});
    place("ShowNext", art.TorusImage(0), {1, 2, -6});
    rt.Step(0.016);
    frame = display.CaptureFrame();
    EXPECT_TRUE(Near(at(-0.85f, 1.97f), coverOnly, 6)) << "a ring at -2 shows through the covering";
    const Rgba8 shown = at(1.15f, 1.97f);
    EXPECT_FALSE(Near(shown, coverOnly, 30)) << "a ring at -6 is hidden";
    EXPECT_GT(shown.r, 150);  // the red ring's face
    Save("covering");
}

TEST_F(ArtScreensTest, ADialogButtonTakesTheClickTheBackdropDoesNot) {
    ArtPreview::MakeCamera();
    GameObject* dialog = ArtPreview::BuildDialog();
    auto* backdrop = dialog->Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    auto* backdropButton = backdrop->AddComponent<Button>();
    int backdropClicks = 0, retryClicks = 0;
    backdropButton->onClick.Subscribe([&] { ++backdropClicks; });
    auto* retry = dialog->Find("GameOverWindow/RETRY Button")->GetComponent<Button>();
    retry->onClick.Subscribe([&] { ++retryClicks; });
    rt.Step(0.016);
    // RETRY sits 135 left of and 370 below the centre of the screen.
    Input::InjectPointer(PointerAction::Press, 360 - 135, 640 + 370);
    // Press and release are split by a step so that a frame can be captured while the button is
    // held down.
    rt.Step(0.016);
    auto pressed = display.CaptureFrame();
    Input::InjectPointer(PointerAction::Release, 360 - 135, 640 + 370);
    rt.Step(0.016);
    EXPECT_EQ(retryClicks, 1);
    EXPECT_EQ(backdropClicks, 0);
    // Far from the dialog's window, so only the backdrop lies under the pointer. Here both events
    // are queued before a single step and must still count as one click.
    Input::InjectPointer(PointerAction::Press, 40, 40);
    Input::InjectPointer(PointerAction::Release, 40, 40);
    rt.Step(0.016);
    EXPECT_EQ(backdropClicks, 1);
    EXPECT_EQ(retryClicks, 1);
    // The pressed look is darker than the resting button.
    auto rest = display.CaptureFrame();
    // Both frames are read at (120, 1000), beside the tap point at (225, 1010), so the button's
    // state is the only intended difference.
    const Rgba8 a = pressed->GetPixel8(360 - 240, 640 + 370 - 10),
                b = rest->GetPixel8(360 - 240, 640 + 370 - 10);
    EXPECT_LT(a.g, b.g);
    Save("dialog");
}

TEST_F(ArtScreensTest, SampleScreensAreWrittenForAPersonToLookAt) {
    ArtPreview::BuildRingSet();
    rt.Step(0.016);
    Save("rings");
}

TEST_F(ArtScreensTest, StageRowWithAFlashDrawsEveryPart) {
    ArtPreview::Stage s = ArtPreview::BuildStage(7, 8, 6, true);
    rt.Step(0.05);
    ASSERT_TRUE(s.glowRight->isEmitting());
    EXPECT_GT(s.glowRight->particleCount(), 0);
    // Saved before the loop below, while the flash still has live particles to show.
    Save("stage");
    // The flash dies out: no emission, no live particles.
    for (int i = 0; i < 60; ++i) rt.Step(0.05);
    EXPECT_FALSE(s.glowRight->isEmitting());
    EXPECT_EQ(s.glowRight->particleCount(), 0);
}

}  // namespace
