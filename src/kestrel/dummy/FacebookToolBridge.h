#pragma once
// The second analytics service without the native half: events go nowhere.

#include <nlohmann/json_fwd.hpp>

#include "kestrel/common/IFacebookToolBridge.h"

namespace Quillon::Kestrel::Dummy {

class FacebookToolBridge : public Common::IFacebookToolBridge {
  public:
    void Initialize() override {}
    void LogEvent(const std::string&, const nlohmann::ordered_json&) override {}
};

}  // namespace Quillon::Kestrel::Dummy
