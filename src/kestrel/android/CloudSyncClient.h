#pragma once
// The key-value cloud store on Android: the native half offers none, so the store is never enabled
// and keeps nothing. The save logic then runs on the local store alone. Change notices the native
// half sends ("OnValueChanged" to "CloudSync") still reach the game: Initialize makes the bridge
// deliver the messages from Java.

#include "kestrel/common/ICloudSyncClient.h"

namespace Quillon::Kestrel::Android {

class CloudSyncClient : public Common::ICloudSyncClient {
  public:
    bool Initialize() override;
    void SetBool(const std::string&, bool) override {}
    void SetLong(const std::string&, int64_t) override {}
    void SetDouble(const std::string&, double) override {}
    void SetString(const std::string&, const std::string&) override {}
    bool GetBool(const std::string&) override { return false; }
    int64_t GetLong(const std::string&) override { return 0; }
    double GetDouble(const std::string&) override { return 0.0; }
    std::string GetString(const std::string&) override { return {}; }
};

}  // namespace Quillon::Kestrel::Android
