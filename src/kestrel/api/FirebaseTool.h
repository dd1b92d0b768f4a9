#pragma once
// Analytics and remote configuration. One instance for the run; usable once Initialize has made
// its bridge. Before that, getters give 0, false or the empty text and events are dropped.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kestrel/common/IFirebaseToolBridge.h"

namespace Quillon::Kestrel::Api {

class FirebaseTool {
  public:
    static FirebaseTool& Instance();

    // Makes the bridge and hands it the remote-configuration defaults (null for none). A second
    // call changes nothing.
    void Initialize(const nlohmann::ordered_json& defaults);
    void LogEvent(const std::string& name, const nlohmann::ordered_json& param);
    bool GetRemoteConfigBool(const std::string& key);
    int64_t GetRemoteConfigLong(const std::string& key);
    double GetRemoteConfigDouble(const std::string& key);
    std::string GetRemoteConfigString(const std::string& key);

    Common::IFirebaseToolBridge* Bridge() const { return bridge.get(); }
    // Drops the bridge, so that the next Initialize makes a new one (a fresh start in tests).
    void Shutdown() { bridge.reset(); }

  private:
    FirebaseTool() = default;

    std::unique_ptr<Common::IFirebaseToolBridge> bridge;
};

}  // namespace Quillon::Kestrel::Api
