/*
 * Gives the game one shared entry to analytics and remote configuration. Initialize obtains a
 * bridge from the active family, and the other calls forward to it or fall back when it is absent.
 */
#include "kestrel/api/FirebaseTool.h"

#include "kestrel/api/ActiveFamily.h"

namespace Quillon::Kestrel::Api {

FirebaseTool& FirebaseTool::Instance() {
    static FirebaseTool instance;
    return instance;
}

void FirebaseTool::Initialize(const nlohmann::ordered_json& defaults) {
    // Defaults given in a later call are ignored while a bridge exists.
    if (bridge) return;
    bridge = ActiveFamily().CreateFirebaseToolBridge();
    if (bridge) bridge->Initialize(defaults);
}

void FirebaseTool::LogEvent(const std::string& name, const nlohmann::ordered_json& param) {
    if (bridge) bridge->LogEvent(name, param);
}

// The fallback looks like a real value, so callers cannot tell a missing bridge from a configured
// false.
bool FirebaseTool::GetRemoteConfigBool(const std::string& key) {
    return bridge ? bridge->GetRemoteConfigBool(key) : false;
}

int64_t FirebaseTool::GetRemoteConfigLong(const std::string& key) {
    return bridge ? bridge->GetRemoteConfigLong(key) : 0;
}

double FirebaseTool::GetRemoteConfigDouble(const std::string& key) {
    return bridge ? bridge->GetRemoteConfigDouble(key) : 0.0;
}

std::string FirebaseTool::GetRemoteConfigString(const std::string& key) {
    return bridge ? bridge->GetRemoteConfigString(key) : std::string();
}

}  // namespace Quillon::Kestrel::Api
