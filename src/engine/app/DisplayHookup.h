#pragma once
// The application and its display: opening the display the way the application runs (a window, or
// headless the offscreen frames drawn only when captured), and the hooks an automation script
// drives through it (pointer, keys, screenshots).
//
//   engine::Display display;
//   engine::OpenDisplay(display, app, "Game");
//   engine::ScriptPlayer script(app, engine::DisplayScriptHooks(display));

#include <string>

#include "engine/app/ScriptPlayer.h"

namespace engine {

class Application;
class Display;

bool OpenDisplay(Display& display, Application& app, std::string title = "Game");

// Pointer and keys go through Input; screenshots are the display's current frame.
ScriptHooks DisplayScriptHooks(Display& display);

}  // namespace engine
