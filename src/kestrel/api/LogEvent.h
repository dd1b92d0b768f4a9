#pragma once
// One analytics event, built with chained parameters and sent to every analytics service:
//   LogEvent("AdsReward").Param("amount", 200).Send();
// Integers, fractional numbers, texts and booleans keep their kind as parameters.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace Quillon::Kestrel::Api {

class LogEvent {
  public:
    explicit LogEvent(std::string name) : name(std::move(name)) {}

    // A key given twice keeps its first value and logs an error.
    LogEvent& Param(const std::string& key, nlohmann::ordered_json value);
    LogEvent& Param(const std::string& key, const char* value) {
        return Param(key, nlohmann::ordered_json(value));
    }

    // To the platform's own analytics (the platform log on the desktop), then FirebaseTool, then
    // FacebookTool.
    void Send() const;

    const std::string& Name() const { return name; }
    // An empty object when no parameter was added.
    const nlohmann::ordered_json& Params() const { return param; }

    static void CompletedTutorial(const std::string& contentId);
    static void UnlockedAchievement(const std::string& description);
    static void AchievedLevel(int level);

  private:
    std::string name;
    nlohmann::ordered_json param = nlohmann::ordered_json::object();
};

}  // namespace Quillon::Kestrel::Api
