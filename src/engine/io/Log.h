#pragma once
// The platform log: every line the game or the engine reports ends here. It writes to standard
// error and, when asked, to a log file as well. Tests may listen in to read what was reported.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Opens (appends to) a log file that receives every line from now on; false when it cannot.
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Standard error can be silenced (benchmarks); the file and listeners still receive lines.
    static void SetConsoleEnabled(bool enabled);

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects every log line while it lives; for tests that check what was reported.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return text_; }
    bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
    int Count(std::string_view needle) const;
    void Clear() { text_.clear(); }

  private:
    int id_;
    std::string text_;
};

}  // namespace engine
