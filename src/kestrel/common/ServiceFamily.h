#pragma once
// Which family of implementations the facades create when they are initialised. The desktop game
// runs on the Dummy family, which needs nothing installed; a build that carries the native half
// installs its family once at start, before the SDK is initialised (Android::InstallAndroidFamily).

#include <memory>

#include "kestrel/common/ICloudSyncClient.h"
#include "kestrel/common/IFacebookToolBridge.h"
#include "kestrel/common/IFirebaseToolBridge.h"
#include "kestrel/common/IGameCenterClient.h"
#include "kestrel/common/IPromotionToolBridge.h"

namespace Quillon::Kestrel::Common {

class IServiceFamily {
  public:
    virtual ~IServiceFamily() = default;

    virtual std::unique_ptr<IFirebaseToolBridge> CreateFirebaseToolBridge() = 0;
    virtual std::unique_ptr<IFacebookToolBridge> CreateFacebookToolBridge() = 0;
    virtual std::unique_ptr<IGameCenterClient> CreateGameCenterClient() = 0;
    virtual std::unique_ptr<ICloudSyncClient> CreateCloudSyncClient() = 0;
    virtual std::unique_ptr<IPromotionToolBridge> CreatePromotionToolBridge() = 0;
};

class ServiceFamily {
  public:
    // The installed family, or null when none is: the facades then create the Dummy family.
    static IServiceFamily* Installed();
    // Replaces the installed family (null uninstalls). Implementations already created stay.
    static void Install(std::unique_ptr<IServiceFamily> family);
};

}  // namespace Quillon::Kestrel::Common
