/*
 * Sends each line to standard error, an optional file and the registered listeners, all held in
 * one state behind a mutex. Info, Warning and Error go through Write, which prints under the lock
 * and calls the listeners after releasing it. LogCapture is such a listener, registered for as
 * long as it lives.
 */
#include "engine/io/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool console = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
        default:
            return "";
    }
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Lines that already end in a line feed (the game's logger adds one) are not doubled.
        const bool hasNewline = !message.empty() && message.back() == '\n';
        if (s.console) {
            // The length is passed explicitly because a string_view need not end in a null
            // character.
            std::fprintf(stderr, "%s%.*s%s", Prefix(level), static_cast<int>(message.size()), message.data(),
                         hasNewline ? "" : "\n");
        }
        if (s.file) {
            std::fprintf(s.file, "%s%.*s%s", Prefix(level), static_cast<int>(message.size()), message.data(),
                         hasNewline ? "" : "\n");
            // Flushed at each line, so what was logged is already out of the process's buffer if
            // it crashes.
            std::fflush(s.file);
        }
        // Copied under the lock and called outside it: the mutex is not recursive, so a listener
        // that logs or removes itself would otherwise deadlock.
        for (auto& [id, l] : s.listeners) listeners.push_back(l);
    }
    for (auto& l : listeners) l(level, message);
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // The previous file is closed by now, so a failed open leaves no log file at all.
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    const int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

LogCapture::LogCapture() {
    id_ = Log::AddListener([this](LogLevel, std::string_view line) {
        text_.append(line);
        if (line.empty() || line.back() != '\n') text_.push_back('\n');
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
}

int LogCapture::Count(std::string_view needle) const {
    // An empty needle would match without moving pos forward, and the loop would not end.
    if (needle.empty()) return 0;
    int n = 0;
    // The search resumes after the whole match, so overlaps are not counted: "aa" occurs twice in
    // "aaaa".
    for (size_t pos = text_.find(needle); pos != std::string::npos;
         pos = text_.find(needle, pos + needle.size()))
        ++n;
    return n;
}

}  // namespace engine
