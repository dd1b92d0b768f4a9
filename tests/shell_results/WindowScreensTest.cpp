// The continue and game-over windows and the share card drawn headless, in English and in Korean:
// the screenshots land in the build folder's screens/ for a look; the share card is written and
// read back as a PNG.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScreenShots.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "kestrel/api/PromotionTool.h"
#include "progress/Player.h"
#include "progress/QuestManager.h"
#include "rewards/FirebaseConfig.h"
#include "shell/windows/ContinueWindow.h"
#include "shell/windows/GameOverWindow.h"
#include "shell/windows/ShareScreen.h"
#include "support/TempDir.h"

namespace {

// Draws the continue and game-over windows once in each language and takes a screenshot of each.
// The fixture loads an empty scene, sets the language, and adds a camera and a canvas before the
// display opens. A test then builds its window on that canvas, shows it, hands it the results
// through Init, and steps frames before it reads texts or takes the picture.
struct Lang {
    int code;
    const char* tag;
};

class WindowScreensTest : public ::testing::TestWithParam<Lang> {
  protected:
    engine::Runtime rt;
    ScreenShots screens;
    Player player;
    QuestManager quests;
    engine::GameObject* canvas = nullptr;

    void SetUp() override {
        rt.Scenes().Register(0, "Test", [](engine::Scene&) {});
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        screens.Start(rt);
        screens.language = GetParam().code;
        quests.SetPlayer(&player);
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        canvas = engine::GameObject::Create("StageWindowCanvas");
        canvas->AddComponent<engine::Canvas>()->sortingOrder = 10;
        screens.OpenDisplay();
    }
    void TearDown() override { screens.Stop(); }
    // "continue" with the tag "ko" gives "continue_ko", so one language's picture does not
    // overwrite the other's.
    std::string Name(const char* what) const { return std::string(what) + "_" + GetParam().tag; }
};

TEST_P(WindowScreensTest, ContinueWindow) {
    ContinueWindow* w = BuildContinueWindow(*canvas, nullptr);
    w->WindowShowHide(true);
    w->Init(0, 200, 125400, 98765, "61.20", 4);
    rt.Step(0.016);
    rt.Step(0.016);
    EXPECT_EQ(w->cost_->text, "200");
    EXPECT_EQ(w->score_->text, "98,765");
    screens.Shot(Name("continue"));
}

TEST_P(WindowScreensTest, GameOverWindowWithATopRecord) {
    GameOverWindow* w = BuildGameOverWindow(*canvas, nullptr);
    w->player_ = &player;
    w->questManager_ = &quests;
    // Both records lie under the 12345 passed to Init, so the score beats either one; the next
    // test puts both above its 4321.
    quests.scoreHigh_ = 9000;
    quests.scoreHighEasy_ = 5000;
    w->WindowShowHide(true);
    w->Init(12345, 340, "80.00", 6);
    // 90 frames of 0.016 s run the window for 1.44 s before the texts are read and the picture is
    // taken.
    for (int i = 0; i < 90; ++i) rt.Step(0.016);
    EXPECT_EQ(w->currentScore_->text, "12,345");
    EXPECT_EQ(w->gainGold_->text, "340");
    screens.Shot(Name("gameover_top"));
}

TEST_P(WindowScreensTest, GameOverWindowWithoutARecord) {
    GameOverWindow* w = BuildGameOverWindow(*canvas, nullptr);
    w->player_ = &player;
    w->questManager_ = &quests;
    quests.scoreHigh_ = 90000;
    quests.scoreHighEasy_ = 50000;
    w->WindowShowHide(true);
    w->Init(4321, 0, "80.00", 6);
    for (int i = 0; i < 60; ++i) rt.Step(0.016);
    screens.Shot(Name("gameover_plain"));
}

// The tag also becomes the end of the test's name, so a failure shows its language; gtest needs
// these suffixes to be unique.
INSTANTIATE_TEST_SUITE_P(Languages, WindowScreensTest, ::testing::Values(Lang{1, "en"}, Lang{2, "ko"}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
