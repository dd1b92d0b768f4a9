/*
 * Builds the dummy implementation of each service behind its common interface, handing the caller
 * sole ownership of a new object on each call.
 */
#include "kestrel/dummy/DummyFamily.h"

#include "kestrel/dummy/CloudSyncClient.h"
#include "kestrel/dummy/FacebookToolBridge.h"
#include "kestrel/dummy/FirebaseToolBridge.h"
#include "kestrel/dummy/GameCenterClient.h"
#include "kestrel/dummy/PromotionToolBridge.h"

namespace Quillon::Kestrel::Dummy {

std::unique_ptr<Common::IFirebaseToolBridge> DummyFamily::CreateFirebaseToolBridge() {
    return std::make_unique<FirebaseToolBridge>();
}
std::unique_ptr<Common::IFacebookToolBridge> DummyFamily::CreateFacebookToolBridge() {
    return std::make_unique<FacebookToolBridge>();
}
std::unique_ptr<Common::IGameCenterClient> DummyFamily::CreateGameCenterClient() {
    return std::make_unique<GameCenterClient>();
}
// Each client starts with its own empty map, so values set through one are not seen through
// another; keep using the same client to read them back.
std::unique_ptr<Common::ICloudSyncClient> DummyFamily::CreateCloudSyncClient() {
    return std::make_unique<CloudSyncClient>();
}
std::unique_ptr<Common::IPromotionToolBridge> DummyFamily::CreatePromotionToolBridge() {
    return std::make_unique<PromotionToolBridge>();
}

}  // namespace Quillon::Kestrel::Dummy
