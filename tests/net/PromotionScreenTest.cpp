// The promotion button drawn on a headless screen: hidden until its GIF has arrived, then its
// frames in turn, scaled smoothly over the button.

#include <SDL.h>
#include <gtest/gtest.h>

#include "GifFixture.h"
#include "NetTestSupport.h"
#include "PromotionTestSupport.h"
#include "TestHttpServer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kestrel/util/PromotionButton.h"

using namespace torello::test;
using Quillon::Kestrel::Util::PromotionButton;

namespace {

// Captures the screen anew on each call, so it sees what the last step drew. If there is no frame
// it gives 0, which is transparent black.
uint32_t ScreenPixel(const engine::Display& display, int x, int y) {
    auto frame = display.CaptureFrame();
    return frame ? PixelOf(*frame, x, y) : 0;
}

class PromotionScreenTest : public CacheFolderTest {};

// Runs the whole path from configuration to screen pixels. One point in the middle of the button
// is sampled before the GIF arrives, during frame 0 and during frame 1, so a change of colour
// there can come only from the button.
TEST_F(PromotionScreenTest, GifFramesShowOverTheButton) {
    engine::Runtime rt;
    OpenedLinks links;
    TestHttpServer server;
    engine::DisplayOptions options;
    options.headless = true;
    options.width = 720;
    options.height = 1280;
    // The software renderer draws straight into the window's pixels; without this SDL would load
    // the GL stack just to present them (and leave its allocations behind at exit).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    engine::Display display;
    ASSERT_TRUE(display.Open(rt, options));
    engine::Screen::SetSize(720, 1280);
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();

    // The frames are 8 by 4 and the button 400 by 200, so each is enlarged 50 times. Each frame
    // lasts 0.5 s, long enough to take several samples before it changes.
    GifFixture gif{8, 4, FourColors(), {SolidFrame(8, 4, 1, 50), SolidFrame(8, 4, 3, 50)}};
    const std::vector<uint8_t> bytes = gif.Encode();
    server.SetRoute("/promo_wide.gif", TestHttpServer::Route::Ok(std::string(bytes.begin(), bytes.end())));
    ServePromotionConfig(R"([{"name":"x","url":"https://x.example","image":")" +
                         server.Url("/promo_{0}.gif") + R"("}])");
    engine::GameObject* promo = engine::GameObject::Create("Promotion", canvas);
    // No position is set, and the button sits in the middle of the canvas: x from 160 to 560 and y
    // from 540 to 740 on this screen.
    promo->AddComponent<engine::RectTransform>()->SetSize({400, 200});
    auto* image = promo->AddComponent<engine::Image>();
    promo->AddComponent<engine::Button>();
    PromotionButton* button = promo->AddComponent<PromotionButton>("wide", image);

    rt.Step(0.02);
    const uint32_t background = ScreenPixel(display, 360, 640);
    EXPECT_NE(background, kRed);

    ASSERT_TRUE(StepUntil(rt, [&] { return button->gameObject().activeSelf(); }));
    // The button became active during the last step; one more makes sure that a frame with it has
    // been drawn.
    rt.Step(0.02);
    EXPECT_EQ(ScreenPixel(display, 360, 640), kRed);
    // (170, 550) lies 10 pixels inside the left and top edges, and (150, 640) below lies 10 pixels
    // outside the left one. Together they pin down the button's size.
    EXPECT_EQ(ScreenPixel(display, 360 - 190, 640 - 90), kRed);
    EXPECT_NE(ScreenPixel(display, 360 - 210, 640), kRed);  // outside the button
    display.SaveScreenshot(std::string(TORELLO_BIN_DIR) + "/promotion-button-frame0.png");

    // 0.6 s is past frame 0's 0.5 s and well short of the 1.0 s at which the loop starts over, so
    // frame 1 must be showing.
    for (int i = 0; i < 6; ++i) rt.Step(0.1);
    EXPECT_EQ(ScreenPixel(display, 360, 640), kBlue);
    display.SaveScreenshot(std::string(TORELLO_BIN_DIR) + "/promotion-button-frame1.png");
    display.Close();
}

}  // namespace
