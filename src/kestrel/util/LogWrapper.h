#pragma once
// The game's logger: filters a message by its kind, stamps it with the local time and a tag, and
// hands the finished line to the external sink (the platform log) or standard output.

#include <functional>
#include <string>
#include <string_view>

#include "kestrel/util/Singleton.h"

enum LogType : int { LT_Info = 1, LT_Warning = 8, LT_Error = 16, LT_Must = 32 };

enum LogLevel : int { LL_Nothing = 0, LL_ErrorMust = 48, LL_WarningErrorMust = 56, LL_All = 255 };

using LogFunc = std::function<void(const std::string&)>;

class LogWrapper : public Singleton<LogWrapper> {
  public:
    LogWrapper() = default;
    virtual ~LogWrapper() = default;

    void SetExtLogFunc(LogFunc func) { extLogFunc_ = std::move(func); }
    LogLevel Level() const { return logLevel_; }
    void SetLevel(LogLevel level) { logLevel_ = level; }

    virtual void Logging(int lt, std::string_view logMsg);
    static const char* LogTypeToString(int lt);

    // The line as Logging builds it, for a given local time stamp text.
    static std::string FormatLine(std::string_view stamp, int lt, std::string_view logMsg);

  private:
    LogFunc extLogFunc_;
    LogLevel logLevel_ = LL_All;
};
