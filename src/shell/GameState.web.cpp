// The game's state for the page, in the form of the script's `dump` (doc/scripts.md): the web
// smoke test reads it between its touches.
#include <emscripten.h>

#include <string>

#include "engine/render/Display.h"
#include "shell/GameSetup.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* torello_web_state() {
    static std::string text;
    text = DumpGameState();
    return text.c_str();
}

// Writes the frame shown as a PNG file of the page's file system (the smoke test's screenshots).
extern "C" EMSCRIPTEN_KEEPALIVE int torello_web_screenshot(const char* path) {
    engine::Display* display = engine::Display::Current();
    return display && display->SaveScreenshot(path) ? 1 : 0;
}
