#pragma once
// The key-value cloud store. The facade Api::CloudSync forwards to one implementation of this.

#include <cstdint>
#include <string>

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
};

}  // namespace Quillon::Kestrel::Common
