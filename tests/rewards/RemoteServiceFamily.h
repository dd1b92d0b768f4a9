#pragma once
// The SDK's desktop (Dummy) family with a remote-configuration service that overrides some of the
// defaults, as the real service does for values changed on its console.

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "kestrel/api/FacebookTool.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/api/GameCenter.h"
#include "kestrel/common/ServiceFamily.h"
#include "kestrel/dummy/DummyFamily.h"
#include "kestrel/dummy/FirebaseToolBridge.h"

namespace rewards_test {

class OverridingFirebaseBridge : public Quillon::Kestrel::Dummy::FirebaseToolBridge {
  public:
    explicit OverridingFirebaseBridge(nlohmann::ordered_json overrides) : overrides_(std::move(overrides)) {}
    void Initialize(const nlohmann::ordered_json& defaults) override {
        nlohmann::ordered_json values = defaults.is_object() ? defaults : nlohmann::ordered_json::object();
        for (const auto& [key, value] : overrides_.items()) values[key] = value;
        FirebaseToolBridge::Initialize(values);
    }

  private:
    nlohmann::ordered_json overrides_;
};

class RemoteServiceFamily : public Quillon::Kestrel::Dummy::DummyFamily {
  public:
    explicit RemoteServiceFamily(nlohmann::ordered_json overrides) : overrides_(std::move(overrides)) {}
    std::unique_ptr<Quillon::Kestrel::Common::IFirebaseToolBridge> CreateFirebaseToolBridge() override {
        return std::make_unique<OverridingFirebaseBridge>(overrides_);
    }

  private:
    nlohmann::ordered_json overrides_;
};

// Each test starts the SDK afresh.
inline void ShutdownFacades() {
    Quillon::Kestrel::Api::FirebaseTool::Instance().Shutdown();
    Quillon::Kestrel::Api::FacebookTool::Instance().Shutdown();
    Quillon::Kestrel::Api::GameCenter::Instance().Shutdown();
    Quillon::Kestrel::Common::ServiceFamily::Install(nullptr);
}

// Installs a remote service with these overrides (an empty object: the desktop family as it is).
inline void UseRemoteService(nlohmann::ordered_json overrides) {
    ShutdownFacades();
    Quillon::Kestrel::Common::ServiceFamily::Install(
        std::make_unique<RemoteServiceFamily>(std::move(overrides)));
}

}  // namespace rewards_test
