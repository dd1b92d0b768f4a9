#pragma once
// Store pages and the share sheet without the native half: nothing opens.

#include "kestrel/common/IPromotionToolBridge.h"

namespace Quillon::Kestrel::Dummy {

class PromotionToolBridge : public Common::IPromotionToolBridge {
  public:
    void OpenStoreAppPage(bool) override {}
    void OpenStoreDeveloperPage(const std::optional<std::string>&) override {}
    void ShareImage(const std::string&, const std::string&, const std::optional<std::string>&) override {}
};

}  // namespace Quillon::Kestrel::Dummy
