/*
 * Supplies the desktop implementations of the services to the facades. InstallDesktopFamily hands
 * one family object to ServiceFamily, and its Create methods then build a new service on each call
 * and pass the ownership to the caller. The family keeps no state of its own, so the services meet
 * only through what they share elsewhere, such as files.
 */
#include "kestrel/desktop/DesktopFamily.h"

#include "kestrel/desktop/CloudSyncClient.h"
#include "kestrel/desktop/FirebaseToolBridge.h"
#include "kestrel/desktop/GameCenterClient.h"
#include "kestrel/desktop/PromotionToolBridge.h"
#include "kestrel/dummy/FacebookToolBridge.h"
#include "kestrel/util/PromotionButton.h"

namespace Quillon::Kestrel::Desktop {

std::unique_ptr<Common::IFirebaseToolBridge> DesktopFamily::CreateFirebaseToolBridge() {
    return std::make_unique<FirebaseToolBridge>();
}
// The events reach analytics.jsonl once, through the first analytics service.
std::unique_ptr<Common::IFacebookToolBridge> DesktopFamily::CreateFacebookToolBridge() {
    return std::make_unique<Dummy::FacebookToolBridge>();
}
std::unique_ptr<Common::IGameCenterClient> DesktopFamily::CreateGameCenterClient() {
    return std::make_unique<GameCenterClient>();
}
// No folder is given, so the client uses the one CloudFolder::Path() names.
std::unique_ptr<Common::ICloudSyncClient> DesktopFamily::CreateCloudSyncClient() {
    return std::make_unique<CloudSyncClient>();
}
std::unique_ptr<Common::IPromotionToolBridge> DesktopFamily::CreatePromotionToolBridge() {
    return std::make_unique<PromotionToolBridge>();
}

// The opener set here captures nothing, so it stays usable after this function has returned.
void InstallDesktopFamily() {
    Common::ServiceFamily::Install(std::make_unique<DesktopFamily>());
    // The promotion button's link goes the same way as the store pages.
    Util::PromotionButton::SetLinkOpener(
        [](const std::string& url) { OpenWebPage("the promotion link", url); });
}

}  // namespace Quillon::Kestrel::Desktop
