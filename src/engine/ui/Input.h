#pragma once
// Keys and the pointer, frame by frame. Events (from the window, or injected by scripts and tests)
// are queued and take effect in the next frame's input phase, so GetKeyDown/GetKeyUp hold for
// exactly one frame. The device's back key arrives as Escape and the menu key as F1.
//
//   if (engine::Input::GetKeyUp(engine::Key::Back)) CloseDialog();
//   engine::Input::InjectKeyTap(engine::Key::Back);          // down next frame, up the frame after
//   engine::Input::InjectPointer(engine::PointerAction::Press, 360, 640);  // reference pixels
//
// Injected pointer positions are pixels of the 720x1280 reference screen (origin top-left), mapped
// onto the real screen the way the canvases are (the reference rectangle fits, centred).
//
// Game controllers plugged in while the window is open are opened on the spot and closed when
// pulled out. Their buttons arrive as keys of their own (Key::PadA ...); B is also the back key
// (Escape), and the left stick pushed past half-way is the d-pad. While a window is open, injected
// taps travel as real SDL events through the window's event pump, as a player's keys do.

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <initializer_list>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/PointerAction.h"

namespace engine {

using KeyCode = SDL_Keycode;

namespace Key {
constexpr KeyCode None = SDLK_UNKNOWN;
constexpr KeyCode Escape = SDLK_ESCAPE;
constexpr KeyCode Back = SDLK_ESCAPE;  // the device back key
constexpr KeyCode F1 = SDLK_F1;
constexpr KeyCode Menu = SDLK_F1;  // the device menu key
constexpr KeyCode Space = SDLK_SPACE;
constexpr KeyCode Return = SDLK_RETURN;
constexpr KeyCode Left = SDLK_LEFT;
constexpr KeyCode Right = SDLK_RIGHT;
constexpr KeyCode Up = SDLK_UP;
constexpr KeyCode Down = SDLK_DOWN;
constexpr KeyCode Tab = SDLK_TAB;
constexpr KeyCode KeypadEnter = SDLK_KP_ENTER;
constexpr KeyCode LeftShift = SDLK_LSHIFT;
constexpr KeyCode RightShift = SDLK_RSHIFT;
constexpr KeyCode A = SDLK_a;
constexpr KeyCode D = SDLK_d;
constexpr KeyCode P = SDLK_p;
constexpr KeyCode S = SDLK_s;
constexpr KeyCode W = SDLK_w;

// A game controller's buttons, as keys outside SDL's key codes.
constexpr KeyCode PadBase = 0x20000000;
constexpr KeyCode Pad(int button) {
    return PadBase + button;
}
constexpr KeyCode PadA = Pad(SDL_CONTROLLER_BUTTON_A);
constexpr KeyCode PadB = Pad(SDL_CONTROLLER_BUTTON_B);
constexpr KeyCode PadX = Pad(SDL_CONTROLLER_BUTTON_X);
constexpr KeyCode PadY = Pad(SDL_CONTROLLER_BUTTON_Y);
constexpr KeyCode PadBack = Pad(SDL_CONTROLLER_BUTTON_BACK);
constexpr KeyCode PadStart = Pad(SDL_CONTROLLER_BUTTON_START);
constexpr KeyCode PadUp = Pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
constexpr KeyCode PadDown = Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
constexpr KeyCode PadLeft = Pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
constexpr KeyCode PadRight = Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
constexpr bool IsPad(KeyCode k) {
    return k >= PadBase && k < PadBase + SDL_CONTROLLER_BUTTON_MAX;
}
}  // namespace Key

// What the player used last: the key hints name its keys, and the keyboard focus shows only
// while keys or a controller are in use.
enum class InputDevice { Pointer, Keyboard, Gamepad };

// How a held key repeats where the game steps on its own (the play field's Left and Right): one step
// on the press, the next after `delay_s`, then one every `interval_s`. Players tune it in the
// preference store under "KeyRepeatDelay" and "KeyRepeatInterval" (seconds).
struct KeyRepeat {
    static constexpr float kDefaultDelay_s = 0.22f;
    static constexpr float kDefaultInterval_s = 0.07f;
    float delay_s = kDefaultDelay_s;
    float interval_s = kDefaultInterval_s;

    // The stored values; one missing or out of range (delay 0.05..2 s, interval 0.02..1 s) keeps
    // its default, with a log line for a bad one.
    static KeyRepeat FromPreferences();
};

class KeyRepeater {
  public:
    KeyRepeat timing;
    // One frame of `dt` seconds with the key held or not: the steps due in it (the press is one).
    int Update(bool held, float dt);

  private:
    bool held_ = false;
    float untilNext_ = 0.0f;
};

class Input {
  public:
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    // The system repeated a held key this frame (not the first press).
    static bool GetKeyRepeat(KeyCode key);
    // Any of the keys held / went down this frame.
    static bool GetAnyKey(std::initializer_list<KeyCode> keys);
    static bool GetAnyKeyDown(std::initializer_list<KeyCode> keys);

    static InputDevice LastDevice();
    static void SetLastDevice(InputDevice device);
    // Game controllers open now.
    static int ControllerCount();

    // Queue a key change / a full tap (down in one frame, up in the next).
    static void InjectKey(KeyCode key, bool down);
    static void InjectKeyTap(KeyCode key);
    // A key by name: "back", "menu", a controller button ("pad_a", "pad_b", "pad_x", "pad_y",
    // "pad_start", "pad_back", "pad_up", "pad_down", "pad_left", "pad_right") or an SDL key name
    // ("left", "space", "a"); false when unknown.
    static bool InjectKeyTapByName(const std::string& name);
    static KeyCode KeyFromName(const std::string& name);

    // Pointer at reference-screen pixels (720x1280, origin top-left).
    static void InjectPointer(PointerAction action, float x_refpx, float y_refpx);
    // Pointer at real screen pixels (the window's events).
    static void QueuePointerScreen(PointerAction action, Vector2 screen_px);
    static Vector2 ReferenceToScreen(Vector2 ref_px);
    static Vector2 ScreenToReference(Vector2 screen_px);

    // Applies queued events for this frame and routes the pointer; runs in the runtime's input
    // phase (hooked up on first use for the current runtime).
    static void ProcessFrame();
    // Makes sure the current runtime's input phase processes input. The keys, the queue and the
    // controllers are the runtime's own (a subsystem): a new runtime starts with none of them.
    static void Attach();
    // Called at the start of ProcessFrame to pump the window's events (set when a display opens).
    static void SetPump(void (*pump)());
    // Drops every queued event and held key (tests).
    static void Reset();
};

}  // namespace engine
