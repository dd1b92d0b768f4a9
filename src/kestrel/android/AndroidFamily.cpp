/*
 * Creates the Android implementation of each service behind its common interface, and can install
 * itself as the family in use. Every Create call builds a new object and hands over its ownership;
 * nothing is kept here.
 */
#include "kestrel/android/AndroidFamily.h"

#include "kestrel/android/CloudSyncClient.h"
#include "kestrel/android/FacebookToolBridge.h"
#include "kestrel/android/FirebaseToolBridge.h"
#include "kestrel/android/GameCenterClient.h"
#include "kestrel/android/PromotionToolBridge.h"

namespace Quillon::Kestrel::Android {

std::unique_ptr<Common::IFirebaseToolBridge> AndroidFamily::CreateFirebaseToolBridge() {
    return std::make_unique<FirebaseToolBridge>();
}

std::unique_ptr<Common::IFacebookToolBridge> AndroidFamily::CreateFacebookToolBridge() {
    // The constructor fetches the Java tool at once, so a JavaException can come out of this call.
    return std::make_unique<FacebookToolBridge>();
}

std::unique_ptr<Common::IGameCenterClient> AndroidFamily::CreateGameCenterClient() {
    return std::make_unique<GameCenterClient>();
}

std::unique_ptr<Common::ICloudSyncClient> AndroidFamily::CreateCloudSyncClient() {
    return std::make_unique<CloudSyncClient>();
}

std::unique_ptr<Common::IPromotionToolBridge> AndroidFamily::CreatePromotionToolBridge() {
    return std::make_unique<PromotionToolBridge>();
}

void InstallAndroidFamily() {
    // Ownership of the family passes to ServiceFamily.
    Common::ServiceFamily::Install(std::make_unique<AndroidFamily>());
}

}  // namespace Quillon::Kestrel::Android
