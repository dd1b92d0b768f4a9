#pragma once
// Remote configuration without the native half: the defaults given at start are the values, and
// analytics events go nowhere.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "kestrel/common/IFirebaseToolBridge.h"

namespace Quillon::Kestrel::Dummy {

class FirebaseToolBridge : public Common::IFirebaseToolBridge {
  public:
    FirebaseToolBridge();
    ~FirebaseToolBridge() override;

    void Initialize(const nlohmann::ordered_json& defaults) override;
    void LogEvent(const std::string& name, const nlohmann::ordered_json& param) override;
    // A stored value of another kind fails with a type error (Common::ValueTypeError).
    bool GetRemoteConfigBool(const std::string& key) override;
    // Any stored integer; 0 for a missing key or a value of another kind.
    int64_t GetRemoteConfigLong(const std::string& key) override;
    // Any stored fractional number; 0 for a missing key or a value of another kind.
    double GetRemoteConfigDouble(const std::string& key) override;
    // A stored value of another kind fails with a type error (Common::ValueTypeError).
    std::string GetRemoteConfigString(const std::string& key) override;

    const nlohmann::ordered_json& Defaults() const { return *defaults; }

  private:
    const nlohmann::ordered_json* Find(const std::string& key) const;

    // Always an object.
    std::unique_ptr<nlohmann::ordered_json> defaults;
};

}  // namespace Quillon::Kestrel::Dummy
