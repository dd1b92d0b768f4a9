/*
 * Turns a script's text into a list of checked commands, then plays the list in bursts between
 * frames. Load stores a line only if CheckShape accepts its form; Execute relies on that and
 * ignores what its parsers return. Tick keeps its place in next_ and runs commands until one sets
 * waitUntil_sec_, which is negative while no wait is pending. A command that fails while running
 * goes through Fail, which ends the script and asks the application to quit.
 */
#include "engine/app/ScriptPlayer.h"
#include "engine/core/Format.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/app/Automation.h"
#include "engine/core/Time.h"
#include "engine/io/FileRead.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

// A finite number written whole (a NUL byte inside the word, "nan" or "1e39" are not numbers).
bool ParseFloat(const std::string& s, float& out) {
    // An empty word must be refused here: strtof would read nothing, leave end on the closing NUL
    // and so pass it as 0.
    if (s.empty() || s.find('\0') != std::string::npos) return false;
    char* end = nullptr;
    // strtof touches errno only on an error, so an ERANGE left from earlier would fail a good
    // number.
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

// The longest wait a script may ask for: a day of game time.
constexpr float kLongestWait_sec = 86400.0f;

// Reads base 10 only: 010 is 10, and 0x10 is refused because reading stops at the x. out is
// written only on success.
bool ParseInt(const std::string& s, int& out) {
    if (s.find('\0') != std::string::npos) return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || !end || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// Returns an empty string for a good command, else the reason. The number of words is tested
// before any word is read, so a missing argument is not touched.
std::string CheckShape(const ScriptPlayer::Command& c) {
    const size_t n = c.args.size();
    float f = 0;
    int i = 0;
    if (c.verb == "wait") {
        if (n != 1 || !ParseFloat(c.args[0], f) || f < 0 || f > kLongestWait_sec)
            return "wait needs seconds from 0 to " + std::to_string(static_cast<int>(kLongestWait_sec)) +
                   (n == 1 ? ", not '" + ShownText(c.args[0]) + "'" : std::string());
    } else if (c.verb == "call") {
        if (n < 1 || n > 2) return "call needs Class.Operation and at most one number";
        // The first dot splits the name: A.B.C means class A and operation B.C, while .B and A.
        // are refused.
        const size_t dot = c.args[0].find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 >= c.args[0].size())
            return "call needs Class.Operation";
        if (n == 2 && !ParseInt(c.args[1], i)) return "call's argument must be a whole number";
    } else if (c.verb == "tap" || c.verb == "press" || c.verb == "drag" || c.verb == "release") {
        float x = 0, y = 0;
        if (n != 2 || !ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y)) return c.verb + " needs X Y";
    } else if (c.verb == "key" || c.verb == "screenshot" || c.verb == "dump") {
        if (n != 1) return c.verb + " needs one argument";
        if (c.args[0].find('\0') != std::string::npos)
            return c.verb + " needs a name without NUL bytes, not '" + ShownText(c.args[0]) + "'";
    } else if (c.verb == "quit") {
        if (n != 0) return "quit takes nothing";
    } else {
        return "unknown command '" + ShownText(c.verb) + "'";
    }
    return {};
}

}  // namespace

ScriptPlayer::ScriptPlayer(Application& app, ScriptHooks hooks) : app_(app), hooks_(std::move(hooks)) {}

bool ScriptPlayer::LoadFile(const std::string& path, std::string& error) {
    // A regular file only: a folder would run as an empty script, a pipe would hold the start.
    std::string why;
    const std::optional<std::string> text = ReadRegularFile(path, FileCap::kScript, &why);
    if (!text) {
        error = "cannot read script " + path + ": " + why;
        return false;
    }
    return Load(*text, error);
}

bool ScriptPlayer::Load(const std::string& scriptText, std::string& error) {
    commands_.clear();
    next_ = 0;
    // An editor's UTF-8 byte-order mark before the first line is no part of it.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::string_view body =
        std::string_view(scriptText)
            .substr(std::string_view(scriptText).substr(0, 3) == kByteOrderMark ? kByteOrderMark.size() : 0);
    std::istringstream in{std::string(body)};
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::istringstream words(text);
        Command c;
        c.line = line;
        // Only a # at the start of the first word makes a comment: in "quit # done" the two extra
        // words are arguments, and the line is refused.
        if (!(words >> c.verb) || c.verb[0] == '#') continue;
        // Words end at white space and there is no quoting, so a file name with a space in it
        // becomes two arguments.
        for (std::string w; words >> w;) c.args.push_back(w);
        if (std::string why = CheckShape(c); !why.empty()) {
            error = "script line " + std::to_string(line) + ": " + why;
            return false;
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

// Moving next_ to the end and dropping the wait makes Finished() true. The list itself is not
// cleared, because c refers to an element of it.
void ScriptPlayer::Fail(const Command& c, const std::string& error) {
    Log::Error("script line " + std::to_string(c.line) + ": " + error);
    next_ = commands_.size();
    waitUntil_sec_ = -1.0;
    // A file the script asked for and did not get is a failure of the run, not of the script.
    app_.Quit(c.verb == "screenshot" || c.verb == "dump" ? 1 : 2);
}

void ScriptPlayer::Tick() {
    if (waitUntil_sec_ >= 0.0) {
        // The small allowance absorbs rounding in summed frame steps: a clock at 0.9999999999 ends
        // a wait until 1 now, not a frame later.
        if (Time::RealTime() + 1e-9 < waitUntil_sec_) return;
        waitUntil_sec_ = -1.0;
    }
    while (next_ < commands_.size()) {
        // next_ moves on before the command runs, so the Tick that ends a wait resumes at the
        // command after it.
        const Command& c = commands_[next_++];
        std::string error;
        if (!Execute(c, error)) {
            Fail(c, error);
            return;
        }
        // Even "wait 0" stops the burst, since its target is the current time; the next Tick
        // clears it and goes on.
        if (waitUntil_sec_ >= 0.0 || c.verb == "quit") return;
    }
}

bool ScriptPlayer::Execute(const Command& c, std::string& error) {
    if (c.verb == "wait") {
        float s = 0;
        ParseFloat(c.args[0], s);
        waitUntil_sec_ = Time::RealTime() + s;
        return true;
    }
    if (c.verb == "call") {
        const size_t dot = c.args[0].find('.');
        std::optional<int> arg;
        if (c.args.size() == 2) {
            int v = 0;
            ParseInt(c.args[1], v);
            arg = v;
        }
        return Automation::Call(c.args[0].substr(0, dot), c.args[0].substr(dot + 1), arg, error);
    }
    if (c.verb == "tap" || c.verb == "press" || c.verb == "drag" || c.verb == "release") {
        if (!hooks_.pointer) {
            error = "this run takes no pointer input";
            return false;
        }
        float x = 0, y = 0;
        ParseFloat(c.args[0], x);
        ParseFloat(c.args[1], y);
        if (c.verb == "tap") {
            // Both halves of a tap arrive in the same Tick, with no frame between them. A script
            // that needs a hold uses press, wait and release.
            hooks_.pointer(PointerAction::Press, x, y);
            hooks_.pointer(PointerAction::Release, x, y);
        } else {
            hooks_.pointer(c.verb == "press"  ? PointerAction::Press
                           : c.verb == "drag" ? PointerAction::Drag
                                              : PointerAction::Release,
                           x, y);
        }
        return true;
    }
    if (c.verb == "key") {
        // A run without a key hook reports each key as unknown.
        if (!hooks_.key || !hooks_.key(c.args[0])) {
            error = "unknown key '" + ShownText(c.args[0]) + "'";
            return false;
        }
        return true;
    }
    if (c.verb == "screenshot" || c.verb == "dump") {
        auto& hook = c.verb == "screenshot" ? hooks_.screenshot : hooks_.dump;
        if (!hook || !hook(c.args[0])) {
            error = "could not write " + ShownText(c.args[0]);
            return false;
        }
        return true;
    }
    if (c.verb == "quit") {
        app_.Quit(0);
        return true;
    }
    error = "unknown command '" + ShownText(c.verb) + "'";
    return false;
}

}  // namespace engine
