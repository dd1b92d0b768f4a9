#include "kestrel/api/LogEvent.h"

#include "engine/io/Log.h"
#include "kestrel/api/EventName.h"
#include "kestrel/api/EventParameterName.h"
#include "kestrel/api/FacebookTool.h"
#include "kestrel/api/FirebaseTool.h"

namespace Quillon::Kestrel::Api {

LogEvent& LogEvent::Param(const std::string& key, nlohmann::ordered_json value) {
    if (param.contains(key)) {
        engine::Log::Error("LogEvent '" + name + "': parameter '" + key +
                           "' given twice, the first value stays");
        return *this;
    }
    param[key] = std::move(value);
    return *this;
}

void LogEvent::Send() const {
    engine::Log::Info("Analytics event " + name + " " + param.dump());
    FirebaseTool::Instance().LogEvent(name, param);
    FacebookTool::Instance().LogEvent(name, param);
}

void LogEvent::CompletedTutorial(const std::string& contentId) {
    LogEvent(EventName::CompletedTutorial).Param(EventParameterName::ContentID, contentId).Send();
}

void LogEvent::UnlockedAchievement(const std::string& description) {
    LogEvent(EventName::UnlockedAchievement).Param(EventParameterName::Description, description).Send();
}

void LogEvent::AchievedLevel(int level) {
    LogEvent(EventName::AchievedLevel).Param(EventParameterName::Level, level).Send();
}

}  // namespace Quillon::Kestrel::Api
