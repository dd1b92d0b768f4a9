/*
 * Holds three process-wide slots: the input callbacks, the close handler and the reasons the
 * window is away. Setters overwrite the first two; ApplyWindowEvent folds window events into the
 * third and passes the outcome to the runtime.
 */
#include "engine/render/WindowEvents.h"

#include <SDL2/SDL_video.h>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Built on the first call, so another file's static initialiser can plug in before main whatever
// the initialisation order.
WindowInput& InputSlot() {
    static WindowInput input;
    return input;
}

WindowCloseHandler& CloseSlot() {
    static WindowCloseHandler handler = nullptr;
    return handler;
}

// Why the window is away, for the runtime that owns it.
struct Presence {
    uint64_t runtimeId = 0;
    bool minimised = false;
    bool hidden = false;
    bool unfocused = false;
};

Presence& PresenceSlot() {
    static Presence presence;
    return presence;
}

}  // namespace

void ApplyWindowEvent(Runtime& runtime, uint8_t sdlWindowEvent) {
    Presence& p = PresenceSlot();
    // Flags gathered for another runtime are dropped, so they cannot pause this one.
    if (p.runtimeId != runtime.Id()) p = Presence{runtime.Id()};
    switch (sdlWindowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
            p.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            p.minimised = false;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            p.hidden = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            p.hidden = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            p.unfocused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            p.unfocused = false;
            break;
        default:
            return;
    }
    // Minimise, focus lost, restore: still paused, since unfocused holds until focus is gained.
    runtime.SetApplicationPaused(p.minimised || p.hidden || p.unfocused);
}

void SetWindowInput(const WindowInput& input) {
    InputSlot() = input;
}
// The reference is to the slot itself, so a later SetWindowInput shows through it.
const WindowInput& CurrentWindowInput() {
    return InputSlot();
}

void SetWindowCloseHandler(WindowCloseHandler handler) {
    CloseSlot() = handler;
}
WindowCloseHandler CurrentWindowCloseHandler() {
    return CloseSlot();
}

}  // namespace engine
