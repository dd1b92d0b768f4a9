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

#include <SDL2/SDL_keycode.h>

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
}  // namespace Key

class Input {
  public:
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame

    // Queue a key change / a full tap (down in one frame, up in the next).
    static void InjectKey(KeyCode key, bool down);
    static void InjectKeyTap(KeyCode key);
    // A key by name: "back", "menu", or an SDL key name ("left", "space", "a"); false when unknown.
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
    // Makes sure the current runtime's input phase processes input.
    static void Attach();
    // Called at the start of ProcessFrame to pump the window's events (set when a display opens).
    static void SetPump(void (*pump)());
    // Drops every queued event and held key (tests).
    static void Reset();
};

}  // namespace engine
