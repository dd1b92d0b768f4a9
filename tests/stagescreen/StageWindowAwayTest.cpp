// The game's stage scene in a window (SDL's offscreen driver): the window's own events, pushed
// into SDL's queue and read by the display's event pump, pause the game when the window is
// minimised or loses the focus, and coming back leaves it paused until the player resumes.

#include <SDL2/SDL.h>

#include "StageScreenFixture.h"
#include "engine/render/Display.h"

namespace {

// Queues events for a real window and steps frames, so the display's pump turns them into the
// runtime's application pause and the stage's SS_Option state. The two end differently: the
// application pause ends with the matching return events, the stage's pause with
// OnOptionWindowClosed. Game time and PlaySeconds show that nothing advances in between.
void PushWindowEvent(SDL_Window* window, Uint8 event) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = SDL_GetWindowID(window);
    ev.window.event = event;
    // SDL returns 1 for a queued event, 0 for a filtered one and a negative value on error, so
    // only 1 will do.
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

class StageWindowAwayTest : public StageScreenTest {
  protected:
    engine::Display display;

    // Gives null when the display has no renderer, so callers assert on the result before pushing
    // events at it.
    SDL_Window* OpenWindow() {
        engine::DisplayOptions options;
        options.headless = true;
        options.width = 720;
        options.height = 1280;
        // The tests read state, not pixels, and step up to 1800 frames.
        options.drawEveryFrame = false;
        EXPECT_TRUE(display.Open(rt, options));
        return display.Renderer() ? SDL_RenderGetWindow(display.Renderer()) : nullptr;
    }
    void TearDown() override { display.Close(); }
};

struct AwayCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    Uint8 away;
    Uint8 back;
};

class StageWindowAway : public StageWindowAwayTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(StageWindowAway, PausesTheGameAndStaysPausedAfterTheReturn) {
    StartPlay();
    SDL_Window* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    RunFor(1.0);
    ASSERT_EQ(stage->State(), StageState::SS_Play);

    PushWindowEvent(window, GetParam().away);
    Frame();  // pumped in the input phase, delivered right after it
    Frame();  // the pause requested by the stage begins
    EXPECT_EQ(stage->State(), StageState::SS_Option);
    EXPECT_TRUE(Ui()->pausePanel_->activeSelf()) << "the pause panel is up";
    // Read once the pause has begun, so the later checks can ask for exact equality.
    const float played = stage->stageData()->PlaySeconds;
    const double clock = engine::Time::GameTime();
    Frames(1800);  // thirty seconds away
    EXPECT_EQ(engine::Time::GameTime(), clock) << "the game clock stands";
    EXPECT_EQ(stage->stageData()->PlaySeconds, played);
    EXPECT_EQ(stage->State(), StageState::SS_Option);

    PushWindowEvent(window, GetParam().back);
    Frames(120);
    EXPECT_EQ(stage->State(), StageState::SS_Option) << "back, still paused";
    EXPECT_TRUE(Ui()->pausePanel_->activeSelf());
    EXPECT_EQ(stage->stageData()->PlaySeconds, played) << "no play time while paused";
    // The application itself runs again; only the stage still holds the game.
    EXPECT_FALSE(rt.ApplicationPaused());

    stage->OnOptionWindowClosed();
    Frame();
    EXPECT_EQ(stage->State(), StageState::SS_Play);
    RunFor(1.0);
    // One second of play adds one second, so none of the time away was counted.
    EXPECT_NEAR(stage->stageData()->PlaySeconds, played + 1.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Events, StageWindowAway,
    ::testing::Values(AwayCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                      AwayCase{"FocusLost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                      AwayCase{"Hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageWindowAwayTest, MinimisedThenFocusLostComesBackOnlyWhenBothAreOver) {
    StartPlay();
    SDL_Window* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // Two separate reasons to be away: RESTORED ends the first and FOCUS_GAINED the second, and
    // the clock stands until both are gone.
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(2);
    EXPECT_TRUE(rt.ApplicationPaused());
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    Frame();
    EXPECT_TRUE(rt.ApplicationPaused()) << "restored but still without the focus";
    const double clock = engine::Time::GameTime();
    Frames(10);
    EXPECT_EQ(engine::Time::GameTime(), clock);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(rt.ApplicationPaused());
    EXPECT_EQ(stage->State(), StageState::SS_Option);
}

}  // namespace
