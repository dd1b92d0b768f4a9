/*
 * Collects an event's name and parameters, then logs them and hands the same data to both
 * analytics facades. The typed Param overloads all end in the JSON one, where duplicates are
 * caught, and each returns the event so calls can be chained.
 */
#include "kestrel/api/LogEvent.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/io/Log.h"
#include "kestrel/api/EventName.h"
#include "kestrel/api/EventParameterName.h"
#include "kestrel/api/FacebookTool.h"
#include "kestrel/api/FirebaseTool.h"

namespace Quillon::Kestrel::Api {

// Starts from an explicit empty object, because a default JSON value would be null and Params
// would not show an object.
LogEvent::LogEvent(std::string name)
    : name(std::move(name)),
      param(std::make_unique<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {}
// Defined here, where the JSON type is complete; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
LogEvent::~LogEvent() = default;
// Moving leaves the source without its param, so it must not be used for Param, Params or Send
// afterwards.
LogEvent::LogEvent(LogEvent&&) noexcept = default;
LogEvent& LogEvent::operator=(LogEvent&&) noexcept = default;

LogEvent& LogEvent::Param(const std::string& key, const nlohmann::ordered_json& value) {
    if (param->contains(key)) {
        engine::Log::Error("LogEvent '" + name + "': parameter '" + key +
                           "' given twice, the first value stays");
        return *this;
    }
    (*param)[key] = value;
    return *this;
}

LogEvent& LogEvent::Param(const std::string& key, bool value) {
    // Wrapping the value selects the JSON overload; passing it bare would call this same method
    // forever.
    return Param(key, nlohmann::ordered_json(value));
}
LogEvent& LogEvent::Param(const std::string& key, int32_t value) {
    return Param(key, nlohmann::ordered_json(value));
}
LogEvent& LogEvent::Param(const std::string& key, int64_t value) {
    return Param(key, nlohmann::ordered_json(value));
}
LogEvent& LogEvent::Param(const std::string& key, double value) {
    return Param(key, nlohmann::ordered_json(value));
}
LogEvent& LogEvent::Param(const std::string& key, const std::string& value) {
    return Param(key, nlohmann::ordered_json(value));
}
// Without this overload a text literal would convert to bool rather than to std::string.
LogEvent& LogEvent::Param(const std::string& key, const char* value) {
    return Param(key, nlohmann::ordered_json(value));
}

// Sending changes nothing in the event, so it may be sent again.
void LogEvent::Send() const {
    engine::Log::Info("Analytics event " + name + " " + param->dump());
    FirebaseTool::Instance().LogEvent(name, *param);
    FacebookTool::Instance().LogEvent(name, *param);
}

void LogEvent::CompletedTutorial(const std::string& contentId) {
    LogEvent(EventName::CompletedTutorial).Param(EventParameterName::ContentID, contentId).Send();
}

void LogEvent::UnlockedAchievement(const std::string& description) {
    LogEvent(EventName::UnlockedAchievement).Param(EventParameterName::Description, description).Send();
}

// AchievedLevel(7) sends fb_mobile_level_achieved with {"fb_level":7}, kept as an integer.
void LogEvent::AchievedLevel(int level) {
    LogEvent(EventName::AchievedLevel).Param(EventParameterName::Level, level).Send();
}

}  // namespace Quillon::Kestrel::Api
