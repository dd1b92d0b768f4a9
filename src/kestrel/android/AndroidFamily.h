#pragma once
// The Android family as a whole, for the facades to create their implementations from.

#include "kestrel/common/ServiceFamily.h"

namespace Quillon::Kestrel::Android {

class AndroidFamily : public Common::IServiceFamily {
  public:
    std::unique_ptr<Common::IFirebaseToolBridge> CreateFirebaseToolBridge() override;
    std::unique_ptr<Common::IFacebookToolBridge> CreateFacebookToolBridge() override;
    std::unique_ptr<Common::IGameCenterClient> CreateGameCenterClient() override;
    std::unique_ptr<Common::ICloudSyncClient> CreateCloudSyncClient() override;
    std::unique_ptr<Common::IPromotionToolBridge> CreatePromotionToolBridge() override;
};

// Makes the facades use the Android family from now on.
void InstallAndroidFamily();

}  // namespace Quillon::Kestrel::Android
