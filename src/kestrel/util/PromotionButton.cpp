/*
 * Picks one promotion from remote JSON, downloads its picture and turns clicks into an opened
 * link. Awake hides the object, lets LoadConfig fill `selected`, and hands the formatted image
 * address to the GIF or the still downloader; the matching OnLoad method shows the object again.
 * `selected` is the state the rest hangs on: while it is empty, no download starts and OnClick
 * does nothing. For a GIF, gifTexList and gifLoop_ work together, so that OnEnable can restart a
 * loop that was stopped.
 */
#include "kestrel/util/PromotionButton.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/io/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kestrel/api/FirebaseTool.h"
#include "kestrel/api/PromotionTool.h"

namespace Quillon::Kestrel::Util {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Holds the one opener shared by every button. It starts out as SDL_OpenURL, so links work even if
// SetLinkOpener is never called.
PromotionButton::LinkOpener& OpenerSlot() {
    static PromotionButton::LinkOpener opener = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            engine::Log::Warning("Cannot open " + url + " : " + SDL_GetError());
    };
    return opener;
}

}  // namespace

void PromotionButton::SetLinkOpener(LinkOpener opener) {
    OpenerSlot() = std::move(opener);
}

PromotionButton::PromotionButton(std::string type_, engine::Image* image_)
    : image(image_), type(std::move(type_)) {}

void PromotionButton::Awake() {
    gameObject().SetActive(false);
    LoadConfig();
    if (!selected) return;

    const std::string address = FormatAddress(selected->image, type);
    Api::PromotionTool* tool = Api::PromotionTool::Instance();
    if (!tool) return;
    // The download can finish after this component is gone, so the callbacks hold a Ref and test
    // it rather than capture a bare `this`.
    engine::Ref<PromotionButton> self(this);
    if (IsGifAddress(address)) {
        tool->DownloadGif(
            address,
            [self](GifTextureList frames) {
                if (self) self->OnLoadGif(std::move(frames));
            },
            &gameObject());
    } else {
        tool->DownloadImage(
            address,
            [self](TexturePtr picture) {
                if (self) self->OnLoadImage(std::move(picture));
            },
            &gameObject());
    }
}

// A hidden parent stops the frame loop for good; it picks up again when the button shows again.
void PromotionButton::OnEnable() {
    // The list is still null until OnLoadGif has stored one, so activating the object for the
    // first time starts nothing here. The IsRunning test prevents a second loop beside a live one.
    if (gifTexList && !gifTexList->empty() && !gifLoop_.IsRunning())
        gifLoop_ = StartRoutine(GifLoopRoutine());
}

void PromotionButton::Start() {
    if (engine::Button* button = GetComponent<engine::Button>()) {
        button_ = button;
        engine::Ref<PromotionButton> self(this);
        clickSubscription_ = button->onClick.Subscribe([self] {
            if (self) self->OnClick();
        });
    }
}

void PromotionButton::OnDestroy() {
    // button_ is set only in Start together with clickSubscription_, so a null Ref also covers a
    // component that was destroyed before Start ran.
    if (engine::Button* button = button_.Get()) button->onClick.Unsubscribe(clickSubscription_);
}

void PromotionButton::LoadConfig() {
    // Cleared first, so that each early return below leaves no promotion selected rather than an
    // earlier one.
    selected.reset();
    const std::string text = Api::FirebaseTool::Instance().GetRemoteConfigString(kConfigKey);
    if (text.empty()) return;
    std::optional<std::vector<Entry>> entries = ParseEntries(text);
    if (!entries || entries->empty()) {
        engine::Log::Warning("PromotionButton: the remote value is not a list of promotions");
        return;
    }
    // The result indexes the vector unchecked, so this relies on Range leaving out its upper
    // bound: three entries must give 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(entries->size()));
    selected = std::move((*entries)[static_cast<size_t>(index)]);
}

std::optional<std::vector<PromotionButton::Entry>> PromotionButton::ParseEntries(
    const std::string& configText) {
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // tests.
    const nlohmann::json doc = nlohmann::json::parse(configText, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
    std::vector<Entry> entries;
    for (const auto& element : doc) {
        // One bad element rejects the whole list, not just itself. An empty array is still valid
        // and gives an empty list, which LoadConfig treats like a failure.
        if (!element.is_object()) return std::nullopt;
        Entry e;
        // Pairs each required member with the field it fills. Members with other names are
        // ignored; a missing or non-string one fails the parse.
        for (auto [member, field] : {std::pair{"name", &e.name}, {"url", &e.url}, {"image", &e.image}}) {
            auto it = element.find(member);
            if (it == element.end() || !it->is_string()) return std::nullopt;
            *field = it->get<std::string>();
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string PromotionButton::FormatAddress(std::string_view address, std::string_view type) {
    std::string out;
    for (size_t i = 0; i < address.size();) {
        // "pics/{0}.png" with type "wide" gives "pics/wide.png". The inserted type is not scanned
        // again, so a "{0}" inside it stays as it is.
        if (address.compare(i, 3, "{0}") == 0) {
            out += type;
            i += 3;
        } else {
            out += address[i++];
        }
    }
    return out;
}

bool PromotionButton::IsGifAddress(std::string_view address) {
    // Only the last three characters count, in either case: "a.GIF" matches, while "a.gif?v=2"
    // goes down the still-picture path.
    return address.size() >= 3 && Lower(address.substr(address.size() - 3)) == "gif";
}

bool PromotionButton::IsOpenableLink(std::string_view url) {
    // The lower-case copy serves only the scheme test; OnClick passes on the address with its
    // original case.
    const std::string lower = Lower(url);
    return StartsWith(lower, "http://") || StartsWith(lower, "https://") || StartsWith(lower, "market://");
}

void PromotionButton::OnClick() {
    if (!selected) return;
    if (!IsOpenableLink(selected->url)) {
        engine::Log::Warning("Promotion link refused, not an http, https or store address : " +
                             selected->url);
        return;
    }
    // An empty function set through SetLinkOpener makes the click do nothing instead of throwing.
    if (const LinkOpener& open = OpenerSlot()) open(selected->url);
}

void PromotionButton::Show(const TexturePtr& picture) {
    if (image) image->sprite = engine::Sprite(picture);
}

void PromotionButton::OnLoadImage(TexturePtr picture) {
    gameObject().SetActive(true);
    Show(picture);
}

void PromotionButton::OnLoadGif(GifTextureList frames) {
    gameObject().SetActive(true);
    gifTexList = std::move(frames);
    // Activating the object may already have let OnEnable start a loop over an earlier list, so
    // that one is stopped before the new frames get theirs.
    StopRoutine(gifLoop_);
    gifLoop_ = StartRoutine(GifLoopRoutine());
}

engine::Routine PromotionButton::GifLoopRoutine() {
    // A local copy, so assigning gifTexList while the routine waits does not change the list being
    // indexed.
    const GifTextureList frames = gifTexList;
    if (!frames || frames->empty()) co_return;
    // Wraps around without end: three frames give 0, 1, 2, 0. The check above keeps the divisor
    // from being zero.
    for (size_t i = 0;; i = (i + 1) % frames->size()) {
        const GifTexture& frame = (*frames)[i];
        Show(frame.texture);
        co_await engine::WaitSeconds{frame.delay};
    }
}

}  // namespace Quillon::Kestrel::Util
