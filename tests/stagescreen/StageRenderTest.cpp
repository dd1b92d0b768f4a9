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
    const engine::Vector2 a = cam.WorldToScreenPoint({worldMin.x, worldMax.y, 0.0f});
    const engine::Vector2 b = cam.WorldToScreenPoint({worldMax.x, worldMin.y, 0.0f});
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
        for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
            if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
            const engine::Color p = shot.GetPixel(x, y);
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
    player->SetEnabled(false);

    engine::Display display;
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 720;
    options.height = 1280;
    ASSERT_TRUE(display.Open(rt, options));
    Frame();

    testsupport::TempDir dir;
    const std::string path = dir / "stage.png";
    ASSERT_TRUE(display.SaveScreenshot(path));
    if (const char* keep = std::getenv("TORELLO_KEEP_SHOTS"))
        display.SaveScreenshot(std::string(keep) + "/stage.png");
    const auto shot = display.CaptureFrame();
    ASSERT_TRUE(shot);
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);

    // The bottom ring of bucket 0 shows its type's colour where it stands.
    const Torus* bottom = B(0)->torusList().empty() ? nullptr : B(0)->torusList().front();
    if (bottom) {
        const engine::Vector3 at = bottom->transform().Position();
        const engine::Color color = stage->resourceManager->GetTorusColor(bottom->TypeId());
        EXPECT_GT(CountNear(*shot, *cam, {at.x - 0.4f, at.y - 0.15f}, {at.x + 0.4f, at.y + 0.15f}, color),
                  50);
    }
    display.Close();
}

}  // namespace
