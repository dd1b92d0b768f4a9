#pragma once
// A button that advertises another of our games. Its entries come from the remote configuration
// value "PromotionButton" (a JSON array of {"name", "url", "image"}); one is picked at random when
// the button is created. The button stays hidden until the entry's picture has arrived: a still
// picture, or a GIF whose frames then loop with their own delays. A click opens the entry's link.
//
// The picture address and the link are outside input: only http and https pictures are fetched,
// and only http, https and store ("market:") links are opened.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "kestrel/util/PictureTexture.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Quillon::Kestrel::Util {

class PromotionButton : public engine::Component {
  public:
    struct Entry {
        std::string name;
        std::string url;    // the link opened on click
        std::string image;  // the picture address; "{0}" stands for the button's type
    };

    // How the platform opens a link (the browser or the store); set once by the application.
    using LinkOpener = std::function<void(const std::string& url)>;
    static void SetLinkOpener(LinkOpener opener);

    static constexpr const char* kConfigKey = "PromotionButton";

    explicit PromotionButton(std::string type = {}, engine::Image* image = nullptr);

    engine::Image* image = nullptr;  // the picture widget on the button
    std::string type;
    std::optional<Entry> selected;
    GifTextureList gifTexList;

    // Reads the remote value and picks `selected`; none for an empty or malformed value.
    void LoadConfig();
    void OnClick();
    void OnLoadImage(TexturePtr picture);
    void OnLoadGif(GifTextureList frames);
    engine::Routine GifLoopRoutine();

    // The entries of a configuration text, or none when it is not an array of such objects.
    static std::optional<std::vector<Entry>> ParseEntries(const std::string& configText);
    // The picture address with each "{0}" replaced by `type`.
    static std::string FormatAddress(std::string_view address, std::string_view type);
    static bool IsGifAddress(std::string_view address);
    // http, https, or the store's own scheme.
    static bool IsOpenableLink(std::string_view url);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Show(const TexturePtr& picture);

    engine::RoutineHandle gifLoop_;
    engine::Ref<engine::Button> button_;
    int clickSubscription_ = 0;
};

}  // namespace Quillon::Kestrel::Util
