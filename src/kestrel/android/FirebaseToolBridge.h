#pragma once
// Analytics and remote configuration through the native class com.quillon.kestrel.FirebaseTool.

#include "java/JavaObject.h"
#include "kestrel/common/IFirebaseToolBridge.h"

namespace Quillon::Kestrel::Android {

class FirebaseToolBridge : public Common::IFirebaseToolBridge {
  public:
    static constexpr const char* ClassName = "com.quillon.kestrel.FirebaseTool";

    // Takes the native tool from its getInstance(); throws JavaException when that fails.
    FirebaseToolBridge();

    // Tells the native half whether this is a development build, and hands it the defaults as
    // compact JSON (null when there are none).
    void Initialize(const nlohmann::ordered_json& defaults) override;
    void LogEvent(const std::string& name, const nlohmann::ordered_json& param) override;
    bool GetRemoteConfigBool(const std::string& key) override;
    int64_t GetRemoteConfigLong(const std::string& key) override;
    double GetRemoteConfigDouble(const std::string& key) override;
    std::string GetRemoteConfigString(const std::string& key) override;

    static bool DevelopmentBuild();

  private:
    platform::java::JavaObject firebaseTool_;
};

}  // namespace Quillon::Kestrel::Android
