#pragma once
// Store pages and the share sheet through the static methods of com.quillon.kestrel.PromotionTool.
// Each call opens a class handle for its one static call and releases it afterwards, also when
// the call fails (the failure then passes to the caller).

#include "kestrel/common/IPromotionToolBridge.h"

namespace Quillon::Kestrel::Android {

class PromotionToolBridge : public Common::IPromotionToolBridge {
  public:
    static constexpr const char* ClassName = "com.quillon.kestrel.PromotionTool";

    void OpenStoreAppPage(bool rating) override;
    void OpenStoreDeveloperPage(const std::optional<std::string>& address) override;
    void ShareImage(const std::string& subject, const std::string& message,
                    const std::optional<std::string>& imagePath) override;
};

}  // namespace Quillon::Kestrel::Android
