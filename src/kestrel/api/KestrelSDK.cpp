/*
 * Starts the service facades in a fixed order. The text overload parses its defaults and then
 * hands over to the JSON overload, which does the actual work.
 */
#include "kestrel/api/KestrelSDK.h"

#include <nlohmann/json.hpp>

#include "engine/io/Log.h"
#include "kestrel/api/FacebookTool.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/api/PromotionTool.h"

namespace Quillon::Kestrel::Api {

void KestrelSDK::Initialize(bool useSave, const nlohmann::ordered_json& remoteConfigDefaults) {
    FirebaseTool::Instance().Initialize(remoteConfigDefaults);
    FacebookTool::Instance().Initialize();
    GameCenter::Instance().Initialize(useSave);
    // Unlike the other facades, this one is reached through a pointer that may be null, so it is
    // skipped then.
    if (PromotionTool* promotion = PromotionTool::Instance()) promotion->Initialize();
}

void KestrelSDK::Initialize(bool useSave, const std::string* remoteConfigDefaultsJson) {
    if (!remoteConfigDefaultsJson) {
        // A default-constructed JSON value is null, meaning no defaults.
        Initialize(useSave, nlohmann::ordered_json());
        return;
    }
    auto defaults = nlohmann::ordered_json::parse(*remoteConfigDefaultsJson, nullptr, false);
    if (!defaults.is_object()) {
        engine::Log::Error("KestrelSDK: the remote configuration defaults are not a JSON object");
        // Malformed text, or valid JSON such as [1,2], becomes null here, and start-up continues
        // without defaults.
        defaults = nullptr;
    }
    Initialize(useSave, defaults);
}

}  // namespace Quillon::Kestrel::Api
