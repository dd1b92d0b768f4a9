#pragma once
// Collects what the game's logger writes while it lives, for tests that check the lines a table
// reports. The logger goes back to standard output afterwards.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "kestrel/util/LogWrapper.h"

class LogLines {
  public:
    LogLines() {
        LogWrapper::Instance().SetExtLogFunc([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogLines() { LogWrapper::Instance().SetExtLogFunc(nullptr); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // Lines whose tag and message (after the time stamp) are exactly "[tag] message".
    int Count(std::string_view tag, std::string_view message) const {
        const std::string tail = "][" + std::string(tag) + "] " + std::string(message) + "\n";
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                              [&](const std::string& l) { return l.ends_with(tail); }));
    }
    bool Has(std::string_view tag, std::string_view message) const { return Count(tag, message) > 0; }
    // Lines containing `needle` anywhere.
    int CountContaining(std::string_view needle) const {
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
            return l.find(needle) != std::string::npos;
        }));
    }
    std::string All() const {
        std::string all;
        for (const std::string& l : lines_) all += l;
        return all;
    }

  private:
    std::vector<std::string> lines_;
};
