#pragma once
// The key-value cloud store kept in memory for the run: each value keeps the kind it was set
// with, and a getter of another kind fails with Common::ValueTypeError.

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "kestrel/common/ICloudSyncClient.h"

namespace Quillon::Kestrel::Dummy {

class CloudSyncClient : public Common::ICloudSyncClient {
  public:
    bool Initialize() override;
    void SetBool(const std::string& key, bool value) override;
    void SetLong(const std::string& key, int64_t value) override;
    void SetDouble(const std::string& key, double value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool GetBool(const std::string& key) override;
    int64_t GetLong(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    std::optional<nlohmann::ordered_json> GetValue(const std::string& key) override;

    size_t Count() const { return dict.size(); }

  private:
    using Value = std::variant<bool, int64_t, double, std::string>;

    template <class T>
    T Get(const std::string& key, const char* kindName) const;

    std::map<std::string, Value, std::less<>> dict;
};

}  // namespace Quillon::Kestrel::Dummy
