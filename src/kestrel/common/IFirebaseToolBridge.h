#pragma once
// Analytics and remote configuration as the native half offers them. The facade
// Api::FirebaseTool forwards to one implementation of this.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Quillon::Kestrel::Common {

class IFirebaseToolBridge {
  public:
    virtual ~IFirebaseToolBridge() = default;

    // defaults: an object of remote-configuration defaults, or null when there are none.
    virtual void Initialize(const nlohmann::ordered_json& defaults) = 0;
    // param: an object of event parameters; null or empty means none.
    virtual void LogEvent(const std::string& name, const nlohmann::ordered_json& param) = 0;
    virtual bool GetRemoteConfigBool(const std::string& key) = 0;
    virtual int64_t GetRemoteConfigLong(const std::string& key) = 0;
    virtual double GetRemoteConfigDouble(const std::string& key) = 0;
    virtual std::string GetRemoteConfigString(const std::string& key) = 0;
};

}  // namespace Quillon::Kestrel::Common
