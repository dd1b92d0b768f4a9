/*
 * Drops messages the level does not admit, builds one stamped line from the rest and gives it to
 * the external function, or to standard output when none is set.
 */
#include "kestrel/util/LogWrapper.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include <fmt/format.h>

namespace {

std::string LocalStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps the part below a second: 1234567 ms gives 567.
    const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return fmt::format("{:02}-{:02} {:02}:{:02}:{:02}.{:03}", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec, millis);
}

}  // namespace

const char* LogWrapper::LogTypeToString(int lt) {
    switch (lt) {
        case LT_Info:
            return "Info";
        case LT_Warning:
            return "Warn";
        case LT_Error:
            return "Err!";
        case LT_Must:
            return "Impt";
        default:
            return "UnDe";
    }
}

std::string LogWrapper::FormatLine(std::string_view stamp, int lt, std::string_view logMsg) {
    return fmt::format("[{}][{}] {}\n", stamp, LogTypeToString(lt), logMsg);
}

void LogWrapper::Logging(int lt, std::string_view logMsg) {
    // The level is a bit mask: 56 is 8 + 16 + 32, so a warning (8) passes and an info (1) gives 0
    // and is dropped.
    if ((lt & logLevel_) == 0) return;
    const std::string line = FormatLine(LocalStamp(), lt, logMsg);
    if (extLogFunc_) {
        extLogFunc_(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
        // Flushed per line, so output is not held back in the buffer.
        std::fflush(stdout);
    }
}
