#pragma once
// The second analytics service through the native class com.quillon.kestrel.FacebookTool.

#include "java/JavaObject.h"
#include "kestrel/common/IFacebookToolBridge.h"

namespace Quillon::Kestrel::Android {

class FacebookToolBridge : public Common::IFacebookToolBridge {
  public:
    static constexpr const char* ClassName = "com.quillon.kestrel.FacebookTool";

    // Takes the native tool from its getInstance(); throws JavaException when that fails.
    FacebookToolBridge();

    void Initialize() override;
    void LogEvent(const std::string& name, const nlohmann::ordered_json& param) override;

  private:
    platform::java::JavaObject facebookTool_;
};

}  // namespace Quillon::Kestrel::Android
