#pragma once
// The key-value cloud store: single values mirrored as they change, and the notices of values
// changed elsewhere. The native half reports changes with the message OnValueChanged (a JSON array
// of the changed keys) to this component's object, "CloudSync"; ValueChangedEvent is raised once
// per key. Getters before Initialize give 0, false or the empty text; setters do nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "kestrel/common/ICloudSyncClient.h"
#include "kestrel/util/SingletonComponent.h"

namespace Quillon::Kestrel::Api {

class CloudSync : public Util::SingletonComponent<CloudSync> {
  public:
    // Makes the client and records whether the store can be used. A second call keeps the client
    // and its values.
    void Initialize();
    bool Enabled() const { return enabled; }

    // These forward whatever Enabled says; the caller decides whether to mirror.
    void SetBool(const std::string& key, bool value);
    void SetLong(const std::string& key, int64_t value);
    void SetDouble(const std::string& key, double value);
    void SetString(const std::string& key, const std::string& value);
    bool GetBool(const std::string& key);
    int64_t GetLong(const std::string& key);
    double GetDouble(const std::string& key);
    std::string GetString(const std::string& key);
    // The value held under the key in its own kind; nullopt when the store holds none (or before
    // Initialize).
    std::optional<nlohmann::ordered_json> GetValue(const std::string& key);
    // The rules values from other installations meet by; kept for a client made later.
    void SetValueRules(std::shared_ptr<const Common::CloudValueRules> rules);
    const Common::CloudValueRules* ValueRules() const { return rules.get(); }

    // A change notice: paramsJson must be a JSON array of strings; anything else raises nothing.
    void OnValueChanged(const std::string& paramsJson);

    Common::ICloudSyncClient* Client() const { return client.get(); }

    engine::Event<const std::string&> ValueChangedEvent;

  protected:
    void OnAwake() override;

  private:
    std::unique_ptr<Common::ICloudSyncClient> client;
    std::shared_ptr<const Common::CloudValueRules> rules;
    bool enabled = false;
};

}  // namespace Quillon::Kestrel::Api
