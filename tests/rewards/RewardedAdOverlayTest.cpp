// The advertising stand-in's full-screen placeholder, drawn headless.

#include "ads/RewardedAdOverlay.h"

#include <gtest/gtest.h>

#include "ads/RewardedAd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace std::chrono_literals;

namespace {

class RewardedAdOverlayTest : public ::testing::Test {
  protected:
    // The scene is loaded and stepped first because a requested load only takes effect as a frame
    // runs; the objects created below then belong to the loaded scene. If opening the display
    // fails, the fatal assertion ends the set-up and the test body is not run.
    void SetUp() override {
        rt_.Scenes().Register(0, "Menu", nullptr);
        rt_.Scenes().LoadScene(0);
        rt_.Step(0.016);
        engine::DisplayOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        ASSERT_TRUE(display_.Open(rt_, o));
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0,
                                                                                                      1};

        // A screen of the game with a bright button under the overlay.
        auto* screen = engine::GameObject::Create("Screen");
        screen->AddComponent<engine::Canvas>();
        auto* buttonObject = engine::GameObject::Create("GameButton", screen);
        auto* rect = buttonObject->AddComponent<engine::RectTransform>();
        rect->SetSize({300, 300});
        buttonObject->AddComponent<engine::Image>()->color = {1, 1, 0, 1};
        gameButton_ = buttonObject->AddComponent<engine::Button>();
        gameButton_->onClick.Subscribe([this] { ++gameClicks_; });

        overlay_ = engine::GameObject::Create("Ad Overlay")->AddComponent<ads::RewardedAdOverlay>();
        overlay_->SetService(&service_);
    }

    // Leaves service_ with a video ready to show. The load delay is 0, so the two-second limit
    // only bounds a service that hangs.
    void Load() {
        service_.LoadAd(ads::AdRequest{}, "unit-a");
        ASSERT_TRUE(service_.WaitIdle(2s));
    }

    // Press and release go to the same point with no frame between them, which makes one complete
    // click.
    void Tap(engine::Vector2 p) {
        engine::EventSystem::Route(engine::PointerAction::Press, p);
        engine::EventSystem::Route(engine::PointerAction::Release, p);
    }

    // The application's service, which the overlay reads from its start until it is given its own.
    ads::RewardedAd::Installation application_;
    // No load delay and a 4.5-second video. The countdown rounds up, so it reads 5 until less than
    // half a second has been used, which leaves slack for a slow frame. Being declared before rt_
    // and display_, the service is destroyed after both.
    ads::RewardedAd service_{ads::RewardedAd::Timing{0.0, 4.5}};
    engine::Runtime rt_;
    engine::Display display_;
    ads::RewardedAdOverlay* overlay_ = nullptr;
    engine::Button* gameButton_ = nullptr;
    int gameClicks_ = 0;
};

TEST_F(RewardedAdOverlayTest, HiddenUntilAVideoShowsThenCoversTheScreenWithTheCountdown) {
    rt_.Step(0.016);
    EXPECT_FALSE(overlay_->IsVisible());
    EXPECT_EQ(display_.CaptureFrame()->GetPixel8(360, 640), (engine::Rgba8{255, 255, 0, 255}));  // the game

    Load();
    service_.Show();
    // Show() changes the service; the overlay gets a frame to pick that up before it is checked.
    rt_.Step(0.016);
    EXPECT_TRUE(overlay_->IsVisible());
    EXPECT_EQ(overlay_->CountdownText(), "5");
    auto frame = display_.CaptureFrame();
    EXPECT_EQ(frame->GetPixel8(10, 10).r, frame->GetPixel8(10, 1270).r);  // one backdrop, edge to edge
    EXPECT_LT(frame->GetPixel8(10, 10).g, 40);                            // dark: no yellow shows through
    EXPECT_TRUE(display_.SaveScreenshot(std::string(TORELLO_BIN_DIR) + "/rewarded-ad-overlay.png"));

    Tap({360, 1100});  // over the game's button, under the overlay
    EXPECT_EQ(gameClicks_, 0);

    service_.Skip();
    // The video must have ended before the next step, or that frame could still find it showing.
    ASSERT_TRUE(service_.WaitIdle(2s));
    rt_.Step(0.016);
    EXPECT_FALSE(overlay_->IsVisible());
    EXPECT_EQ(overlay_->CountdownText(), "");
}

TEST_F(RewardedAdOverlayTest, CloseButtonEndsTheVideoWithoutTheReward) {
    Load();
    // Set from the service's own thread, so it is read only after WaitIdle() has returned.
    bool rewarded = false;
    service_.OnUserEarnedReward.Subscribe(
        [&](const void*, std::shared_ptr<ads::EventArgs>) { rewarded = true; });
    service_.Show();
    rt_.Step(0.016);
    // Works out to (616, 59); y grows downwards from the top edge.
    Tap({720 - 24 - 80, 24 + 35});  // the close button, top right
    ASSERT_TRUE(service_.WaitIdle(2s));
    EXPECT_FALSE(service_.IsShowing());
    EXPECT_FALSE(rewarded);
}

}  // namespace
