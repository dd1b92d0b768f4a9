#pragma once
// The family the facades create when no other is installed: the desktop game runs on it.

#include "kestrel/common/ServiceFamily.h"

namespace Quillon::Kestrel::Dummy {

class DummyFamily : public Common::IServiceFamily {
  public:
    std::unique_ptr<Common::IFirebaseToolBridge> CreateFirebaseToolBridge() override;
    std::unique_ptr<Common::IFacebookToolBridge> CreateFacebookToolBridge() override;
    std::unique_ptr<Common::IGameCenterClient> CreateGameCenterClient() override;
    std::unique_ptr<Common::ICloudSyncClient> CreateCloudSyncClient() override;
    std::unique_ptr<Common::IPromotionToolBridge> CreatePromotionToolBridge() override;
};

}  // namespace Quillon::Kestrel::Dummy
