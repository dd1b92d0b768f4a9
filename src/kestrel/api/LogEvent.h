#pragma once
// One analytics event, built with chained parameters and sent to every analytics service:
//   LogEvent("AdsReward").Param("amount", 200).Send();
// Integers, fractional numbers, texts and booleans keep their kind as parameters.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Quillon::Kestrel::Api {

class LogEvent {
  public:
    explicit LogEvent(std::string name);
    ~LogEvent();
    LogEvent(LogEvent&&) noexcept;
    LogEvent& operator=(LogEvent&&) noexcept;

    // A key given twice keeps its first value and logs an error.
    LogEvent& Param(const std::string& key, const nlohmann::ordered_json& value);
    LogEvent& Param(const std::string& key, bool value);
    LogEvent& Param(const std::string& key, int32_t value);
    LogEvent& Param(const std::string& key, int64_t value);
    LogEvent& Param(const std::string& key, double value);
    LogEvent& Param(const std::string& key, const std::string& value);
    LogEvent& Param(const std::string& key, const char* value);

    // To the platform's own analytics (the platform log on the desktop), then FirebaseTool, then
    // FacebookTool.
    void Send() const;

    const std::string& Name() const { return name; }
    // An empty object when no parameter was added.
    const nlohmann::ordered_json& Params() const { return *param; }

    static void CompletedTutorial(const std::string& contentId);
    static void UnlockedAchievement(const std::string& description);
    static void AchievedLevel(int level);

  private:
    std::string name;
    // Always an object.
    std::unique_ptr<nlohmann::ordered_json> param;
};

}  // namespace Quillon::Kestrel::Api
