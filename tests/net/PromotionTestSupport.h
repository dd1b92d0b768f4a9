#pragma once
// Pieces shared by the promotion tests: texture pixels, the remote value "PromotionButton" served by
// the SDK's remote configuration, and links that are recorded instead of opened.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/util/PromotionButton.h"

namespace torello::test {

// A texture pixel as 0xRRGGBBAA, like Picture::PixelAt.
inline uint32_t PixelOf(const engine::Texture& t, int x, int y) {
    const engine::Rgba8 p = t.GetPixel8(x, y);
    return (uint32_t{p.r} << 24) | (uint32_t{p.g} << 16) | (uint32_t{p.b} << 8) | p.a;
}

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
        Quillon::Kestrel::Util::PromotionButton::SetLinkOpener(
            [this](const std::string& url) { urls.push_back(url); });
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
