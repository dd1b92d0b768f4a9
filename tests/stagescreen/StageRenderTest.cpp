// The stage drawn headless through SDL's offscreen driver: the board, the rings and the screen's
// texts reach the picture.

#include "StageScreenFixture.h"

#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "stage/GameStageResourceManager.h"
#include "stage/StageAutoPlayer.h"
#include "support/TempDir.h"

namespace {

// Pixels of a colour close to `c` inside a world rectangle.
int CountNear(const engine::Texture& shot, const engine::Camera& cam, engine::Vector2 worldMin,
              engine::Vector2 worldMax, engine::Color c) {
    // World y grows upward and picture y downward, so the rectangle's top left pixel comes from
    // the smallest x with the largest y. With the corners paired the other way a.y would lie below
    // b.y and the loop would count nothing.
    const engine::Vector2 a = cam.WorldToScreenPoint({worldMin.x, worldMax.y, 0.0f});
    const engine::Vector2 b = cam.WorldToScreenPoint({worldMax.x, worldMin.y, 0.0f});
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            // The world rectangle may reach past the picture; those pixels are skipped, so they
            // count as no match.
            if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
            const engine::Color p = shot.GetPixel(x, y);
            // Each channel may be off by just under 0.12: for a red of 0.50, a pixel at 0.60
            // counts and one at 0.63 does not. Alpha is not compared.
            if (std::abs(p.r - c.r) < 0.12f && std::abs(p.g - c.g) < 0.12f && std::abs(p.b - c.b) < 0.12f)
                ++n;
        }
    }
    return n;
}

TEST_F(StageScreenTest, APlayedBoardIsDrawn) {
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 30, 5, 12, 4, 1.5f)});
    Load();
    auto* player = engine::GameObject::Create("StageAutoPlayer")->AddComponent<StageAutoPlayer>();
    player->stageManager_ = stage;
    RunFor(25.0);
    ASSERT_GT(B(0)->Count() + B(1)->Count() + B(2)->Count(), 0);
    // With the player switched off, it makes no further move between the picture and the lookup of
    // the ring's position below.
    player->SetEnabled(false);

    engine::Display display;
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 720;
    options.height = 1280;
    // The display opens only after the 25 seconds of play, so the frame that follows is the first
    // one run with it open, and both captures come after that frame.
    ASSERT_TRUE(display.Open(rt, options));
    Frame();

    testsupport::TempDir dir;
    const std::string path = dir / "stage.png";
    ASSERT_TRUE(display.SaveScreenshot(path));
    // Set the variable to a folder to keep a copy outside the temporary one. The result of this
    // save is not checked, so a failed copy does not fail the test.
    if (const char* keep = std::getenv("TORELLO_KEEP_SHOTS"))
        display.SaveScreenshot(std::string(keep) + "/stage.png");
    const auto shot = display.CaptureFrame();
    ASSERT_TRUE(shot);
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);

    // The bottom ring of bucket 0 shows its type's colour where it stands.
    const Torus* bottom = B(0)->torusList().empty() ? nullptr : B(0)->torusList().front();
    // The assertion on the ring count adds up three buckets, so bucket 0 may be empty while the
    // others hold rings; there is then no bottom ring to look for.
    if (bottom) {
        const engine::Vector3 at = bottom->transform().Position();
        const engine::Color color = stage->resourceManager->GetTorusColor(bottom->TypeId());
        EXPECT_GT(CountNear(*shot, *cam, {at.x - 0.4f, at.y - 0.15f}, {at.x + 0.4f, at.y + 0.15f}, color),
                  50);
    }
    display.Close();
}

// Pixels of the picture inside a world rectangle that are nearly white.
int CountLight(const engine::Texture& shot, const engine::Camera& cam, engine::Vector2 worldMin,
               engine::Vector2 worldMax) {
    const engine::Vector2 a = cam.WorldToScreenPoint({worldMin.x, worldMax.y, 0.0f});
    const engine::Vector2 b = cam.WorldToScreenPoint({worldMax.x, worldMin.y, 0.0f});
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
            const engine::Color p = shot.GetPixel(x, y);
            // All three channels must pass 0.9, so a strong blue with little red or green is not
            // counted as light.
            if (p.r > 0.9f && p.g > 0.9f && p.b > 0.9f) ++n;
        }
    }
    return n;
}

// A blue row's points rise over the blue rings above it: the number's white rim shows there (the
// blue number alone would vanish into the rings).
TEST_F(StageScreenTest, ABlueRowsPointsStandOutOverBlueRings) {
    host.table.levelGroupList_.clear();
    host.SetLevels(LevelDifficulty::Easy, {MakeLevel(1, 30, 3, 10, 2, 0.01f)});
    StartPlay();
    const int blue = 1;
    // The three buckets get the same stack, so row 0 is a complete blue row with a row of type 0
    // above it and four more blue rows over that, the backdrop for the number.
    for (int i = 0; i < 3; ++i) Fill(i, {blue, 0, blue, blue, blue, blue});
    engine::Display display;
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 720;
    options.height = 1280;
    ASSERT_TRUE(display.Open(rt, options));
    Frame();
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const float h = StageController::ConstDefine.torusHeight;
    // Half a ring's height above the buckets' base is the centre of row 0; the box counted below
    // starts there and reaches 0.8 up.
    const float rowY = StageController::ConstDefine.bucketPosY() + h / 2.0f;
    // Where the number rises: over the rings above the cleared row.
    const engine::Vector2 boxMin{-0.9f, rowY}, boxMax{0.9f, rowY + 0.8f};
    const auto before = display.CaptureFrame();
    ASSERT_TRUE(before);
    // Light pixels already in the box are counted before the removal starts, so that only the
    // increase is judged.
    const int lightBefore = CountLight(*before, *cam, boxMin, boxMax);
    stage->CheckHorizontalLineThenChangeState();
    // A row goes about half a second after its check begins, so 0.55 s lands just past that, while
    // its points are still low over the rings.
    RunFor(0.55);
    Frame();
    testsupport::TempDir dir;
    ASSERT_TRUE(display.SaveScreenshot(dir / "blue-points.png"));
    if (const char* keep = std::getenv("TORELLO_KEEP_SHOTS"))
        display.SaveScreenshot(std::string(keep) + "/blue-points.png");
    const auto shot = display.CaptureFrame();
    ASSERT_TRUE(shot);
    // With 40 light pixels before, 190 would still fail and 191 pass.
    EXPECT_GT(CountLight(*shot, *cam, boxMin, boxMax), lightBefore + 150)
        << "the points' white rim over the blue rings";
    display.Close();
}

}  // namespace
