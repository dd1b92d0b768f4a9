/*
 * Holds the second analytics service's bridge, made by the active family on the first Initialize,
 * and forwards events to it.
 */
#include "kestrel/api/FacebookTool.h"

#include "kestrel/api/ActiveFamily.h"

namespace Quillon::Kestrel::Api {

FacebookTool& FacebookTool::Instance() {
    static FacebookTool instance;
    return instance;
}

void FacebookTool::Initialize() {
    // After Shutdown the pointer is null again, so Initialize builds a new bridge.
    if (bridge) return;
    bridge = ActiveFamily().CreateFacebookToolBridge();
    if (bridge) bridge->Initialize();
}

void FacebookTool::LogEvent(const std::string& name, const nlohmann::ordered_json& param) {
    if (bridge) bridge->LogEvent(name, param);
}

}  // namespace Quillon::Kestrel::Api
