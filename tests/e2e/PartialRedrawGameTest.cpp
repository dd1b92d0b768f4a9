// The whole game drawn every frame the way a window draws it, only the changed parts at a time:
// through the tutorial, the menu, the item selection, a game with its pause dialog. Every partial
// frame is checked against a whole redraw of the same frame.

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/render/Display.h"
#include "shell/GameSetup.h"
#include "support/RunGame.h"

namespace {

TEST(PartialRedrawGame, EveryScreenLooksAsIfDrawnWhole) {
    e2e::TempDir dir;
    e2e::WriteFile(dir.File("script.txt"),
                   "wait 2\n"
                   "call Tutorial.OnBackButtonClick\n"
                   "wait 2.5\n"
                   "call MainMenuCanvas.OnEasyButtonClick\n"
                   "wait 1\n"
                   "call ShopItemGroup.OnReadyButtonClick\n"
                   "call MainMenuCanvas.OnReadyButtonClick\n"
                   "wait 8\n"
                   "key back\n"
                   "wait 1\n"
                   "key back\n"
                   "wait 1\n"
                   "key p\n"
                   "wait 1\n"
                   "key p\n"
                   "wait 1\n"
                   "key escape\n"
                   "wait 0.5\n"
                   "key space\n"
                   "wait 2\n"
                   "quit\n");
    engine::AppOptions o;
    o.headless = true;
    o.fixedDt_sec = 1.0 / 60.0;
    o.seed = 7;
    o.dataDir = dir.Path();
    o.scriptFile = dir.File("script.txt");
    engine::Application app(o);
    GameSession session(app);
    const int code = app.Run([&](engine::Application&) {
        ASSERT_TRUE(session.Setup());
        session.display().Resize(360, 640);
        session.display().SetDrawEveryFrame(true);
        session.display().SetVerifyPartialFrames(true);
    });
    EXPECT_EQ(code, 0);
    const engine::Display& d = session.display();
    EXPECT_GT(d.PartialFrames(), 300u) << "drawn " << d.DrawnFrames();
    EXPECT_EQ(d.PartialMismatches(), 0u);
}

}  // namespace
