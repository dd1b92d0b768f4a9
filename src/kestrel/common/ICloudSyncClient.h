#pragma once
// The key-value cloud store. The facade Api::CloudSync forwards to one implementation of this.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "kestrel/common/CloudValueRules.h"

namespace Quillon::Kestrel::Common {

class ICloudSyncClient {
  public:
    virtual ~ICloudSyncClient() = default;

    // True when the store can be used.
    [[nodiscard]] virtual bool Initialize() = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetLong(const std::string& key, int64_t value) = 0;
    virtual void SetDouble(const std::string& key, double value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool GetBool(const std::string& key) = 0;
    virtual int64_t GetLong(const std::string& key) = 0;
    virtual double GetDouble(const std::string& key) = 0;
    virtual std::string GetString(const std::string& key) = 0;

    // The value held under the key as it is (its own kind), or nullopt when the store holds none:
    // a store that keeps nothing has nothing to give, not a zero.
    virtual std::optional<nlohmann::ordered_json> GetValue(const std::string& /*key*/) {
        return std::nullopt;
    }
    // The rules values from elsewhere meet by; given before Initialize. A store that holds no
    // values of other installations may ignore them.
    virtual void SetValueRules(std::shared_ptr<const CloudValueRules> /*rules*/) {}
};

}  // namespace Quillon::Kestrel::Common
