#pragma once
// Store pages and the share sheet. The facade Api::PromotionTool forwards to one implementation of this.

#include <optional>
#include <string>

namespace Quillon::Kestrel::Common {

class IPromotionToolBridge {
  public:
    virtual ~IPromotionToolBridge() = default;

    // rating: true asks the store for its rating view.
    virtual void OpenStoreAppPage(bool rating) = 0;
    // No address lets the native half open its own default page.
    virtual void OpenStoreDeveloperPage(const std::optional<std::string>& address) = 0;
    // No image path shares the text alone.
    virtual void ShareImage(const std::string& subject, const std::string& message,
                            const std::optional<std::string>& imagePath) = 0;
};

}  // namespace Quillon::Kestrel::Common
