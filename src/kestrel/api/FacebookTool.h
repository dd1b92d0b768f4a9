#pragma once
// The second analytics service. One instance for the run; events before Initialize are dropped.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kestrel/common/IFacebookToolBridge.h"

namespace Quillon::Kestrel::Api {

class FacebookTool {
  public:
    static FacebookTool& Instance();

    // Makes the bridge; a second call changes nothing.
    void Initialize();
    void LogEvent(const std::string& name, const nlohmann::ordered_json& param);

    Common::IFacebookToolBridge* Bridge() const { return bridge.get(); }
    void Shutdown() { bridge.reset(); }

  private:
    FacebookTool() = default;

    std::unique_ptr<Common::IFacebookToolBridge> bridge;
};

}  // namespace Quillon::Kestrel::Api
