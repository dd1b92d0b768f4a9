// The keys, a game controller and the mouse wheel as a player uses them: real SDL events go through
// a headless window's event pump. Tab and the arrows move a visible focus among the keys a tap
// could reach, Enter, Space and the controller's A press it, a dialog keeps the focus to itself,
// the wheel scrolls the list under the pointer, and a controller plugged in while running
// (SDL's virtual joystick) navigates and presses.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/PreferenceStore.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Slider.h"

namespace {

using namespace engine;

class KeysTest : public ::testing::Test {
  protected:
    Runtime rt;
    Display display;
    Canvas* canvas = nullptr;
    std::vector<std::string> clicks;

    void SetUp() override {
        // The offscreen window never has the keyboard focus; controllers must still be heard.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        DisplayOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        ASSERT_TRUE(display.Open(rt, o));
        Input::Reset();
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override { display.Close(); }

    GameObject* Box(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos) {
        GameObject* o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->SetSize(size);
        r->SetAnchoredPosition(pos);
        o->AddComponent<Image>();
        return o;
    }
    Button* Key(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size = {200, 100}) {
        auto* b = Box(name, parent, size, pos)->AddComponent<Button>();
        b->onClick.Subscribe([this, name] { clicks.push_back(name); });
        return b;
    }

    void Frame() { rt.Step(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Push(e);
    }
    void Tap(SDL_Keycode key) {
        PushKey(key, true);
        Frame();
        PushKey(key, false);
        Frame();
    }
    static void PushWheel(int x, int y, float notchesY) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(notchesY);
        e.wheel.preciseY = notchesY;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        Push(e);
    }
    static std::string NameOf(Selectable* s) { return s ? s->gameObject().name() : "(none)"; }
    static bool FrameShown(Selectable* s) {
        for (size_t i = 0; i < s->gameObject().ChildCount(); ++i) {
            GameObject* c = s->gameObject().GetChild(i);
            if (c->name() == "FocusFrame") return c->activeSelf();
        }
        return false;
    }
};

// Two keys on a top row, one below them that the screen focuses first.
class ThreeKeysTest : public KeysTest {
  protected:
    Button *a = nullptr, *b = nullptr, *c = nullptr;
    void SetUp() override {
        KeysTest::SetUp();
        a = Key("A", &canvas->gameObject(), {-200, 200});
        b = Key("B", &canvas->gameObject(), {200, 200});
        c = Key("C", &canvas->gameObject(), {0, -200});
        c->defaultFocus = 1;
    }
};

TEST_F(ThreeKeysTest, NoFocusShowsUntilAKeyIsPressedAndTheFirstKeyShowsTheDefault) {
    Frame();
    EXPECT_EQ(EventSystem::Focused(), nullptr);
    Tap(SDLK_TAB);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "C");
    EXPECT_TRUE(c->IsFocused());
    EXPECT_TRUE(FrameShown(c));
    EXPECT_EQ(Input::LastDevice(), InputDevice::Keyboard);
}

TEST_F(ThreeKeysTest, TabWalksInReadingOrderShiftTabWalksBackAndEnterOrSpacePress) {
    Tap(SDLK_TAB);  // shows C
    Tap(SDLK_TAB);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "A");  // wrapped round to the top row
    Tap(SDLK_TAB);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "B");
    EXPECT_FALSE(a->IsFocused());
    EXPECT_FALSE(FrameShown(a));
    PushKey(SDLK_LSHIFT, true);
    Frame();
    Tap(SDLK_TAB);
    PushKey(SDLK_LSHIFT, false);
    Frame();
    EXPECT_EQ(NameOf(EventSystem::Focused()), "A");
    Tap(SDLK_RETURN);
    Tap(SDLK_SPACE);
    Tap(SDLK_KP_ENTER);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A", "A"}));
}

TEST_F(ThreeKeysTest, ArrowsMoveToTheNearestKeyThatWayAndStopAtTheEdge) {
    Tap(SDLK_UP);  // shows C, does not move yet
    EXPECT_EQ(NameOf(EventSystem::Focused()), "C");
    struct Step {
        SDL_Keycode key;
        const char* focus;
    };
    const Step steps[] = {{SDLK_UP, "A"},   {SDLK_RIGHT, "B"}, {SDLK_RIGHT, "B"}, {SDLK_DOWN, "C"},
                          {SDLK_DOWN, "C"}, {SDLK_LEFT, "A"},  {SDLK_LEFT, "A"}};
    for (const Step& s : steps) {
        Tap(s.key);
        EXPECT_EQ(NameOf(EventSystem::Focused()), s.focus) << SDL_GetKeyName(s.key);
    }
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ThreeKeysTest, TheSystemsRepeatsOfAHeldArrowKeepMovingTheFocus) {
    Tap(SDLK_TAB);  // C
    Tap(SDLK_TAB);  // A
    PushKey(SDLK_TAB, true);
    Frame();
    EXPECT_EQ(NameOf(EventSystem::Focused()), "B");
    PushKey(SDLK_TAB, true, true);
    Frame();
    EXPECT_EQ(NameOf(EventSystem::Focused()), "C");
    PushKey(SDLK_TAB, false);
    Frame();
    EXPECT_EQ(NameOf(EventSystem::Focused()), "C");
}

TEST_F(ThreeKeysTest, ADialogKeepsTheFocusToItselfAndClosingItGivesItBackToTheKeyThatHadIt) {
    Tap(SDLK_TAB);
    Tap(SDLK_LEFT);
    Tap(SDLK_UP);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "A");
    // A dialog: a backdrop over the whole screen, two keys, OK first.
    GameObject* dialog = Box("Dialog", &canvas->gameObject(), {720, 1280}, {0, 0});
    Key("Cancel", dialog, {-150, 0});
    Key("OK", dialog, {150, 0})->defaultFocus = 1;
    Frame();
    EXPECT_EQ(NameOf(EventSystem::Focused()), "OK");
    EXPECT_FALSE(a->IsFocused());
    for (SDL_Keycode k : {SDLK_TAB, SDLK_TAB, SDLK_TAB, SDLK_UP, SDLK_DOWN}) {
        Tap(k);
        const std::string f = NameOf(EventSystem::Focused());
        EXPECT_TRUE(f == "OK" || f == "Cancel") << f;
    }
    Tap(SDLK_RIGHT);
    Tap(SDLK_RETURN);
    EXPECT_EQ(clicks, std::vector<std::string>{"OK"});
    dialog->SetActive(false);
    Frame();
    // The key that opened it, not the screen's default (C).
    EXPECT_EQ(NameOf(EventSystem::Focused()), "A");
}

TEST_F(ThreeKeysTest, AfterTheMouseTheFirstKeyActsFromWhereTheMouseLeftOff) {
    Tap(SDLK_TAB);
    ASSERT_TRUE(c->IsFocused());
    // The mouse presses A; then the first arrow already moves on from A.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 160;
    down.button.y = 440;
    Push(down);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);
    Frame();
    ASSERT_EQ(EventSystem::Focused(), nullptr);
    Tap(SDLK_RIGHT);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "B");
    // The mouse again, over nothing: the keys go on from the focus it hid.
    SDL_Event move{};
    move.type = SDL_MOUSEBUTTONDOWN;
    move.button.button = SDL_BUTTON_LEFT;
    move.button.x = 360;
    move.button.y = 1000;
    Push(move);
    SDL_Event moveUp = move;
    moveUp.type = SDL_MOUSEBUTTONUP;
    Push(moveUp);
    Frame();
    Tap(SDLK_DOWN);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "C");
}

TEST_F(ThreeKeysTest, APressShorterThanAFrameIsStillATap) {
    // Down and up in the same frame's events: held for that frame, let go in the next.
    PushKey(SDLK_LEFT, true);
    PushKey(SDLK_LEFT, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(SDLK_LEFT));
    EXPECT_TRUE(Input::GetKey(SDLK_LEFT));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(SDLK_LEFT));
    EXPECT_FALSE(Input::GetKey(SDLK_LEFT));
}

TEST_F(ThreeKeysTest, KeysThatCannotBePressedAreSkipped) {
    a->SetInteractable(false);
    b->gameObject().SetActive(false);
    Tap(SDLK_TAB);
    Tap(SDLK_TAB);
    Tap(SDLK_UP);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "C");
    EXPECT_EQ(EventSystem::Reachable(), std::vector<Selectable*>{c});
}

TEST_F(ThreeKeysTest, TheMouseHidesTheFocusAndItsClickStillWorks) {
    Tap(SDLK_TAB);
    ASSERT_TRUE(c->IsFocused());
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 160;  // over A: 360 - 200, 640 - 200
    down.button.y = 440;
    Push(down);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    Push(up);
    Frame();
    EXPECT_EQ(Input::LastDevice(), InputDevice::Pointer);
    EXPECT_EQ(EventSystem::Focused(), nullptr);
    EXPECT_FALSE(c->IsFocused());
    EXPECT_FALSE(FrameShown(c));
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(ThreeKeysTest, AScreenThatPlaysWithTheKeysTurnsTheFocusOff) {
    Tap(SDLK_TAB);
    ASSERT_NE(EventSystem::Focused(), nullptr);
    // As the play field does: every frame.
    for (bool down : {true, false}) {
        EventSystem::SuspendNavigation();
        PushKey(SDLK_RETURN, down);
        Frame();
        EXPECT_EQ(EventSystem::Focused(), nullptr);
    }
    EXPECT_TRUE(clicks.empty());
    Frames(2);
    Tap(SDLK_RETURN);  // the suspension lapsed: the default is focused and pressed
    EXPECT_EQ(clicks, std::vector<std::string>{"C"});
}

TEST_F(KeysTest, AFocusedSliderTakesLeftAndRightItself) {
    GameObject* o = Box("Volume", &canvas->gameObject(), {400, 60}, {0, 0});
    auto* slider = o->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(5);
    Key("Below", &canvas->gameObject(), {0, -300});
    Tap(SDLK_TAB);  // shows the first in reading order: the slider
    ASSERT_EQ(NameOf(EventSystem::Focused()), "Volume");
    Tap(SDLK_RIGHT);
    Tap(SDLK_RIGHT);
    EXPECT_FLOAT_EQ(slider->value(), 7);
    Tap(SDLK_LEFT);
    EXPECT_FLOAT_EQ(slider->value(), 6);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "Volume");
    Tap(SDLK_DOWN);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "Below");
}

// A list of 10 rows of 150 in a 450-high view at the screen's centre (screen y 415..865).
class ScrollTest : public KeysTest {
  protected:
    ScrollArea* area = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> rows;
    void SetUp() override {
        KeysTest::SetUp();
        GameObject* view = Box("View", &canvas->gameObject(), {500, 450}, {0, 0});
        area = view->AddComponent<ScrollArea>();
        GameObject* c = GameObject::Create("Content", view);
        content = c->AddComponent<RectTransform>();
        content->SetSize({500, 1500});
        area->content = content;
        for (int i = 0; i < 10; ++i) {
            GameObject* row = Box("Row" + std::to_string(i), c, {480, 140}, {0, 0});
            auto* r = row->GetComponent<RectTransform>();
            r->SetAnchors({0.5f, 1}, {0.5f, 1});
            r->SetAnchoredPosition({0, -75.0f - 150.0f * i});
            auto* b = row->AddComponent<Button>();
            b->onClick.Subscribe([this, i] { clicks.push_back("Row" + std::to_string(i)); });
            rows.push_back(b);
        }
        Key("Outside", &canvas->gameObject(), {0, -500});
        Frame();
    }
};

TEST_F(ScrollTest, TheWheelScrollsTheListUnderThePointerAndStopsAtItsEnds) {
    struct Turn {
        int x, y;
        float notches;
        float contentY;  // the content's offset after the turn
    };
    const Turn turns[] = {
        {360, 640, -1.0f, 90.0f},    // toward the player: the list goes down
        {360, 640, -0.5f, 135.0f},   // a touchpad's half notch
        {360, 640, 1.0f, 45.0f},     // away: back up
        {360, 1150, -3.0f, 45.0f},   // over the key below the list: nothing scrolls
        {360, 640, 5.0f, 0.0f},      // past the top: stops there
        {360, 640, -20.0f, 1050.0f}  // past the bottom: 1500 - 450
    };
    for (const Turn& t : turns) {
        PushWheel(t.x, t.y, t.notches);
        Frame();
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, t.contentY) << t.notches << " at " << t.y;
    }
}

TEST_F(ScrollTest, ArrowsWalkDownTheListScrollingEachFocusedRowIntoView) {
    Tap(SDLK_TAB);
    ASSERT_EQ(NameOf(EventSystem::Focused()), "Row0");
    for (int i = 1; i < 10; ++i) {
        Tap(SDLK_DOWN);
        ASSERT_EQ(NameOf(EventSystem::Focused()), "Row" + std::to_string(i));
    }
    // The last row (grown a little by its focus) ends at the view's bottom.
    EXPECT_NEAR(content->AnchoredPosition().y, 1050.0f, 1.0f);  // less the focused row's growth
    Tap(SDLK_RETURN);
    EXPECT_EQ(clicks, std::vector<std::string>{"Row9"});
    Tap(SDLK_DOWN);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "Outside");
    for (int i = 0; i < 10; ++i) Tap(SDLK_UP);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "Row0");
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 1.0f);
}

// A controller plugged in while the window is open: SDL's virtual joystick, typed as a game
// controller, with every button and axis of one.
class ControllerTest : public ThreeKeysTest {
  protected:
    int device = -1;
    SDL_Joystick* joystick = nullptr;

    void Plug() {
        Frames(2);  // controllers start once the window's first frame is out
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        Frame();
    }
    void Unplug() {
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
        Frame();
    }
    void TearDown() override {
        if (joystick) Unplug();
        ThreeKeysTest::TearDown();
    }
    void Press(SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        Frame();
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        Frame();
    }
};

TEST_F(ControllerTest, PluggedInWhileRunningItNavigatesAndPressesAndUnpluggedItIsGone) {
    ASSERT_EQ(Input::ControllerCount(), 0);
    Plug();
    ASSERT_EQ(Input::ControllerCount(), 1);
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);  // shows the default
    EXPECT_EQ(Input::LastDevice(), InputDevice::Gamepad);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "C");
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "A");
    Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "B");
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    // Pulled out with a button held: the button is let go.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
    Frame();
    ASSERT_TRUE(Input::GetKey(Key::PadX));
    Unplug();
    EXPECT_EQ(Input::ControllerCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::PadX));
    // A second one plugged in later works the same.
    Plug();
    EXPECT_EQ(Input::ControllerCount(), 1);
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(NameOf(EventSystem::Focused()), "C");
}

TEST_F(ControllerTest, TheLeftStickIsTheDpadAndBIsTheBackKey) {
    Plug();
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_EQ(NameOf(EventSystem::Focused()), "A");
    // Pushed right past half-way: one step, however long it is held.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Frame();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 20000);  // still held
    Frame();
    EXPECT_EQ(NameOf(EventSystem::Focused()), "B");
    EXPECT_TRUE(Input::GetKey(Key::PadRight));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::PadRight));
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 32767);  // down
    Frame();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_EQ(NameOf(EventSystem::Focused()), "C");

    bool backUp = false;
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Back));
    EXPECT_TRUE(Input::GetKey(Key::PadB));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 0);
    Frame();
    backUp = Input::GetKeyUp(Key::Back);
    EXPECT_TRUE(backUp);
    EXPECT_EQ(Input::LastDevice(), InputDevice::Gamepad);
    EXPECT_TRUE(clicks.empty());
}

TEST(KeyRepeater, OneStepOnThePressThenAfterTheDelayThenAtTheRate) {
    struct Case {
        float dt;
        int frames;
        int steps;  // in all, held for `frames` frames of `dt`
    };
    // Delay 0.2 s, interval 0.05 s.
    const Case cases[] = {
        {1 / 60.0f, 1, 1},    // the press
        {1 / 60.0f, 12, 1},   // 0.183 s: not yet
        {1 / 60.0f, 13, 2},   // 0.2 s: the first repeat
        {1 / 60.0f, 61, 18},  // 1 s: 2 + 16 more
        {0.5f, 2, 8},         // a long frame catches up: repeats at 0.2, 0.25 ... 0.5 s
    };
    for (const Case& c : cases) {
        KeyRepeater r;
        r.timing.delay_s = 0.2f;
        r.timing.interval_s = 0.05f;
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) steps += r.Update(true, c.dt);
        EXPECT_EQ(steps, c.steps) << c.frames << " frames of " << c.dt;
        EXPECT_EQ(r.Update(false, c.dt), 0);
        EXPECT_EQ(r.Update(true, c.dt), 1) << "a new press";
    }
}

TEST(KeyRepeat, ReadsThePreferencesAndKeepsTheDefaultForAValueOutOfRange) {
    PreferenceStore& prefs = PreferenceStore::Current();
    EXPECT_FLOAT_EQ(KeyRepeat::FromPreferences().delay_s, KeyRepeat::kDefaultDelay_s);
    prefs.SetFloat("KeyRepeatDelay", 0.4f);
    prefs.SetFloat("KeyRepeatInterval", 0.1f);
    KeyRepeat r = KeyRepeat::FromPreferences();
    EXPECT_FLOAT_EQ(r.delay_s, 0.4f);
    EXPECT_FLOAT_EQ(r.interval_s, 0.1f);
    prefs.SetFloat("KeyRepeatDelay", 30.0f);
    prefs.SetFloat("KeyRepeatInterval", 0.0f);
    r = KeyRepeat::FromPreferences();
    EXPECT_FLOAT_EQ(r.delay_s, KeyRepeat::kDefaultDelay_s);
    EXPECT_FLOAT_EQ(r.interval_s, KeyRepeat::kDefaultInterval_s);
    prefs.DeleteKey("KeyRepeatDelay");
    prefs.DeleteKey("KeyRepeatInterval");
}

}  // namespace
