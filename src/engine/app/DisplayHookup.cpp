/*
 * Opens a display with options chosen by the application's headless state, and builds script hooks
 * that send input to Input and captures to the display.
 */
#include "engine/app/DisplayHookup.h"

#include "engine/app/Application.h"
#include "engine/render/Display.h"
#include "engine/ui/Input.h"

namespace engine {

bool OpenDisplay(Display& display, Application& app, std::string title) {
    return display.Open(app.GetRuntime(), Display::OptionsFor(app.Headless(), std::move(title)));
}

ScriptHooks DisplayScriptHooks(Display& display) {
    // The dump hook stays empty, so dump commands fail unless the caller sets it.
    ScriptHooks hooks;
    hooks.pointer = [](PointerAction a, float x, float y) { Input::InjectPointer(a, x, y); };
    hooks.key = [](const std::string& name) { return Input::InjectKeyTapByName(name); };
    // Captured by reference: the display must outlive the hooks.
    hooks.screenshot = [&display](const std::string& path) { return display.SaveScreenshot(path); };
    return hooks;
}

}  // namespace engine
