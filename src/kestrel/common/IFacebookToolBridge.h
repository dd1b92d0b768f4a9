#pragma once
// The second analytics service. The facade Api::FacebookTool forwards to one implementation of this.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Quillon::Kestrel::Common {

class IFacebookToolBridge {
  public:
    virtual ~IFacebookToolBridge() = default;

    virtual void Initialize() = 0;
    // param: an object of event parameters; null or empty means none.
    virtual void LogEvent(const std::string& name, const nlohmann::ordered_json& param) = 0;
};

}  // namespace Quillon::Kestrel::Common
