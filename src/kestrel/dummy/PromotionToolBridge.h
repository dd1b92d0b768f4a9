#pragma once
// Store pages and the share sheet without the native half: nothing opens; a share is logged with
// its subject, message and picture, so a desktop run shows what would have been shared.

#include "engine/io/Log.h"
#include "kestrel/common/IPromotionToolBridge.h"

namespace Quillon::Kestrel::Dummy {

class PromotionToolBridge : public Common::IPromotionToolBridge {
  public:
    void OpenStoreAppPage(bool) override {}
    void OpenStoreDeveloperPage(const std::optional<std::string>&) override {}
    void ShareImage(const std::string& subject, const std::string& message,
                    const std::optional<std::string>& imagePath) override {
        engine::Log::Info("ShareImage subject:" + subject + ", message:" + message +
                          ", path:" + imagePath.value_or(std::string()));
    }
};

}  // namespace Quillon::Kestrel::Dummy
