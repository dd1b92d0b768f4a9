#pragma once
// Analytics and remote configuration of the desktop. Events are appended to "analytics.jsonl" in
// the data folder, one JSON object a line ("time" in milliseconds since 1970, "name", "params"),
// and never sent anywhere; the player can turn them off (Analytics::SetEnabled, a setting).
// Remote values are the game's defaults, overridden by "remote-config.json" in the data folder when
// it holds an object: a key the defaults do not have, or a value of another kind than the
// default's, is logged and ignored, and so is a file that is not a JSON object.

#include "kestrel/dummy/FirebaseToolBridge.h"

namespace Quillon::Kestrel::Desktop {

class Analytics {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static bool Enabled();
    static void SetEnabled(bool enabled);
    // Appends one event to the data folder's analytics.jsonl (when enabled).
    static void Append(const std::string& name, const nlohmann::ordered_json& param);
};

class FirebaseToolBridge : public Dummy::FirebaseToolBridge {
  public:
    static constexpr const char* kRemoteConfigFile = "remote-config.json";

    void Initialize(const nlohmann::ordered_json& defaults) override;
    void LogEvent(const std::string& name, const nlohmann::ordered_json& param) override;
};

}  // namespace Quillon::Kestrel::Desktop
