#pragma once
// Puts the whole game together for a run: the data folder and preference store, the display and
// sound, the four scenes by index, the operations a script may call, the script player, the
// autoplay director, and the state dump a script writes.

#include <string>

namespace engine {
class Application;
class SceneManager;
}  // namespace engine

// Registers the Entry, MainMenu, GameStage and Tutorial scenes under their SceneType values.
void RegisterScenes(engine::SceneManager& scenes);
// Registers every operation the game binds to a button or key with engine::Automation.
void RegisterGameAutomation();
// The state of the game as one JSON object (see README); false when the file cannot be written.
std::string DumpGameState();
bool WriteGameState(const std::string& path);

// Runs the game in `app` until it ends; returns the exit code.
int RunGame(engine::Application& app);
