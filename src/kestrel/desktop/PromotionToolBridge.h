#pragma once
// Store pages and sharing on the desktop. Pages open in the system browser (SDL's URL opener): the
// game's page is the remote configuration's "ShareUrl", the developer's page the address given.
// Sharing copies the picture into the user's pictures folder (XDG_PICTURES_DIR, else ~/Pictures),
// puts the message on the clipboard and says so in a notice. Headless runs only log what they
// would do (they neither open pages nor write into the pictures folder).

#include <string>

#include "kestrel/common/IPromotionToolBridge.h"

namespace Quillon::Kestrel::Desktop {

class PromotionToolBridge : public Common::IPromotionToolBridge {
  public:
    void OpenStoreAppPage(bool rating) override;
    void OpenStoreDeveloperPage(const std::optional<std::string>& address) override;
    void ShareImage(const std::string& subject, const std::string& message,
                    const std::optional<std::string>& imagePath) override;

    // The user's pictures folder as the XDG user directories name it.
    static std::string PicturesFolder();
};

// Opens a web address in the system browser, or logs it in a headless run; `what` names the page
// in the log. Anything but an http(s) address is refused with a log line.
void OpenWebPage(const std::string& what, const std::string& url);

}  // namespace Quillon::Kestrel::Desktop
