#pragma once
// Pieces shared by the promotion tests: a picture view that records what it was given, the remote
// value "PromotionButton" served by the SDK's remote configuration, and links that are recorded
// instead of opened.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kestrel/api/FirebaseTool.h"
#include "kestrel/util/PromotionButton.h"

namespace torello::test {

class RecordingView : public Quillon::Kestrel::Util::PromotionImageView {
public:
    std::vector<Quillon::Kestrel::Util::PicturePtr> shown;
    void SetPicture(Quillon::Kestrel::Util::PicturePtr picture) override { shown.push_back(std::move(picture)); }
};

// The remote configuration as the SDK starts it, with "PromotionButton" set to a text.
inline void ServePromotionConfig(const std::string& text) {
    auto& firebase = Quillon::Kestrel::Api::FirebaseTool::Instance();
    firebase.Shutdown();
    firebase.Initialize(nlohmann::ordered_json{{"PromotionButton", text}});
}

// Records the links the button asks the platform to open, while it lives.
class OpenedLinks {
public:
    OpenedLinks() {
        Quillon::Kestrel::Util::PromotionButton::SetLinkOpener([this](const std::string& url) { urls.push_back(url); });
    }
    ~OpenedLinks() {
        Quillon::Kestrel::Util::PromotionButton::SetLinkOpener(nullptr);
        Quillon::Kestrel::Api::FirebaseTool::Instance().Shutdown();
    }
    OpenedLinks(const OpenedLinks&) = delete;
    OpenedLinks& operator=(const OpenedLinks&) = delete;

    std::vector<std::string> urls;
};

}  // namespace torello::test
