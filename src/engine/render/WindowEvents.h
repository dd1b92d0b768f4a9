#pragma once
// Where the window's events go. The display knows no input system and no application: an input
// system plugs itself in here (the engine's Input does, whenever it is part of the program) and
// pumps the open display at the start of its frame's input work; the application plugs in what the
// window's close button does. Leaving the window and coming back reach the runtime as the
// application's pause.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Runtime;

// The window's pointer: the left mouse button stands for the finger.
enum class WindowPointer { Press, Drag, Release };

struct WindowInput {
    // A display opened in the current runtime: take input in each frame from now on, calling `pump`
    // first (it queues the window's events through `pointer` and `key`).
    void (*attach)(void (*pump)()) = nullptr;
    // The display closed: nothing to pump any more.
    void (*detach)() = nullptr;
    void (*pointer)(WindowPointer action, Vector2 screen_px) = nullptr;
    void (*key)(int32_t keyCode, bool down) = nullptr;  // SDL key codes; repeats are left out
    // The system's own repeats of a held key (SDL key codes), for lists walked with a held arrow.
    void (*keyRepeat)(int32_t keyCode) = nullptr;
    // The mouse wheel or a touchpad's two-finger scroll at a screen point: x to the right, y away
    // from the player (up), in wheel notches (fractions from a touchpad).
    void (*wheel)(Vector2 screen_px, float x, float y) = nullptr;
    // Game controllers: one plugged in (SDL joystick device index) or pulled out (instance id);
    // a button (SDL_GameControllerButton) went down or up; a stick or trigger moved
    // (SDL_GameControllerAxis, -32768..32767).
    void (*controllerAdded)(int32_t deviceIndex) = nullptr;
    void (*controllerRemoved)(int32_t instanceId) = nullptr;
    void (*controllerButton)(int32_t instanceId, int32_t button, bool down) = nullptr;
    void (*controllerAxis)(int32_t instanceId, int32_t axis, int32_t value) = nullptr;
};

void SetWindowInput(const WindowInput& input);
// The plugged-in input system (all null without one).
const WindowInput& CurrentWindowInput();

// What the window's close button does: true when it was taken care of (the application ends its
// run). Without a handler, or when it gives false, the display's runtime quits.
using WindowCloseHandler = bool (*)();
void SetWindowCloseHandler(WindowCloseHandler handler);
WindowCloseHandler CurrentWindowCloseHandler();

// One of the window's own events (SDL_WINDOWEVENT_*, as the display pumps them): minimised,
// hidden or losing the focus takes the application away (Runtime::SetApplicationPaused(true));
// restored, shown and focused again bring it back once none of the three holds any more.
void ApplyWindowEvent(Runtime& runtime, uint8_t sdlWindowEvent);

}  // namespace engine
