#pragma once
// The desktop family: every service works on one computer, and across computers that share the
// cloud folder. The default of the desktop game (TORELLO_KESTREL_FAMILY=desktop).

#include "kestrel/common/ServiceFamily.h"

namespace Quillon::Kestrel::Desktop {

class DesktopFamily : public Common::IServiceFamily {
  public:
    std::unique_ptr<Common::IFirebaseToolBridge> CreateFirebaseToolBridge() override;
    std::unique_ptr<Common::IFacebookToolBridge> CreateFacebookToolBridge() override;
    std::unique_ptr<Common::IGameCenterClient> CreateGameCenterClient() override;
    std::unique_ptr<Common::ICloudSyncClient> CreateCloudSyncClient() override;
    std::unique_ptr<Common::IPromotionToolBridge> CreatePromotionToolBridge() override;
};

// Makes the facades use the desktop family from now on.
void InstallDesktopFamily();

}  // namespace Quillon::Kestrel::Desktop
