#pragma once
// Puts the whole game together for a run: the data folder and preference store, the display and
// sound, the four scenes by index, the operations a script may call, the script player, the
// autoplay director, and the state dump a script writes.

#include <string>

#include <memory>

namespace engine {
class Application;
class Display;
class SceneManager;
class ScriptPlayer;
}  // namespace engine
class GameRoots;

// Registers the Entry, MainMenu, GameStage and Tutorial scenes under their SceneType values.
void RegisterScenes(engine::SceneManager& scenes);
// Registers every operation the game binds to a button or key with engine::Automation.
void RegisterGameAutomation();
// The state of the game as one JSON object (doc/scripts.md); false when the file cannot be written.
std::string DumpGameState();
bool WriteGameState(const std::string& path);

// One run of the game in an application: builds the game's roots (GameRoots: the data folder's
// preference store first) on creation; Setup (inside the application's setup) opens the display and
// sound and loads the entry scene. On destruction the scenes go first, then the display, then the
// roots in reverse order.
class GameSession {
  public:
    explicit GameSession(engine::Application& app);
    // Opens the display only; BuildRoots builds the roots later (a page does each in a frame of
    // its own, so neither holds the page up with the other).
    struct RootsLater {};
    GameSession(engine::Application& app, RootsLater);
    void BuildRoots();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False when the script cannot be played (the run then ends with exit code 2).
    bool Setup();
    int Run();
    engine::Display& display() { return *display_; }
    GameRoots& roots() { return *roots_; }

  private:
    engine::Application& app_;
    std::unique_ptr<GameRoots> roots_;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::ScriptPlayer> script_;
};

// Runs the game in `app` until it ends; returns the exit code.
int RunGame(engine::Application& app);
