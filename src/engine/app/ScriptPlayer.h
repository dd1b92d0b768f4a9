#pragma once
// Plays an automation script between frames, one command a line:
//   wait S                      let S seconds of loop time pass
//   call Class.Operation [int]  an operation registered with Automation
//   tap X Y | press X Y | drag X Y | release X Y   pointer at reference-screen pixels (720x1280, top-left
//   origin) key NAME                    back, menu, or a key name (left, right, up, down, space, ...)
//   screenshot FILE | dump FILE | quit
// Blank lines and lines starting with '#' are skipped. A bad line stops the run: its line number
// is reported and the application ends with exit code 2.

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/PointerAction.h"

namespace engine {

class Application;

struct ScriptHooks {
    std::function<void(PointerAction, float x_px, float y_px)> pointer;
    std::function<bool(const std::string& keyName)> key;      // false: unknown key
    std::function<bool(const std::string& path)> screenshot;  // false: could not write
    std::function<bool(const std::string& path)> dump;        // false: could not write
};

class ScriptPlayer {
  public:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
    };

    ScriptPlayer(Application& app, ScriptHooks hooks);

    // Reads and checks the whole script; false (and `error`) names the first bad line.
    bool Load(const std::string& scriptText, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    // Runs commands until a wait or the end; called between frames.
    void Tick();
    bool Finished() const { return next_ >= commands_.size() && waitUntil_sec_ < 0.0; }

  private:
    bool Execute(const Command& c, std::string& error);
    void Fail(const Command& c, const std::string& error);

    Application& app_;
    ScriptHooks hooks_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    double waitUntil_sec_ = -1.0;
};

}  // namespace engine
