#include "kestrel/api/PromotionPictures.h"

#include <atomic>
#include <chrono>
#include <memory>

#include "engine/core/Workers.h"
#include "engine/io/Log.h"
#include "kestrel/util/GifDecoder.h"
#include "kestrel/util/PictureDecoder.h"
#include "kestrel/util/WebFileCache.h"

namespace Quillon::Kestrel::Api {
using Util::WebFileCache;

namespace {

bool Alive(const engine::Ref<engine::GameObject>& go) {
    return go && !go->IsDestroyed();
}

// Decoding beside the game loop: the result is picked up by a routine in a later frame, and a
// decoder that has not finished by the deadline is given up on (its thread owns its own state, so
// the game neither waits for it nor frees what it still uses; the decoders end by their own
// limits, and the Runtime joins the thread when it goes).
template <class Result>
struct Beside {
    std::atomic<bool> ready{false};
    Result result;
};

template <class Result, class Work>
std::shared_ptr<Beside<Result>> StartBeside(Work work) {
    auto state = std::make_shared<Beside<Result>>();
    // On a thread the Runtime joins when it goes (on the game's thread in the browser).
    engine::Workers::Start([state, work = std::move(work)]() mutable {
        state->result = work();
        state->ready.store(true, std::memory_order_release);
    });
    return state;
}

template <class Result>
engine::WaitUntil ReadyOrLate(const std::shared_ptr<Beside<Result>>& state,
                              std::chrono::steady_clock::time_point deadline) {
    return engine::WaitUntil{[state, deadline] {
        return state->ready.load(std::memory_order_acquire) || std::chrono::steady_clock::now() > deadline;
    }};
}

}  // namespace

PromotionPictures::PromotionPictures(engine::Component& host) : host_(host), hostRef_(&host) {}

void PromotionPictures::DownloadImage(const std::string& url, ImageCallback callback,
                                      engine::GameObject* go) {
    if (auto it = cacheImageTexture.find(url); it != cacheImageTexture.end()) {
        if (callback) callback(it->second);
        return;
    }
    WebFileCache* cache = WebFileCache::Instance();
    if (!cache) return;
    engine::Ref<engine::GameObject> requester(go);
    engine::Ref<engine::Component> host = hostRef_;
    cache->Download(
        url,
        [this, host, url, callback = std::move(callback), requester](const std::vector<uint8_t>& data) {
            // The tool's object can outlive the tool itself; only a live tool has its caches.
            if (!host) return;
            OnDownloadImage(url, callback, requester.Get(), data);
        },
        &host_.gameObject());
}

void PromotionPictures::OnDownloadImage(const std::string& url, const ImageCallback& callback,
                                        engine::GameObject* go, const std::vector<uint8_t>& data) {
    host_.StartRoutine(DecodeImageRoutine(url, callback, engine::Ref<engine::GameObject>(go), data));
}

// Still pictures are decoded beside the game loop too: a picture that makes the decoder spin must
// not freeze the game.
engine::Routine PromotionPictures::DecodeImageRoutine(std::string url, ImageCallback callback,
                                                      engine::Ref<engine::GameObject> go,
                                                      std::vector<uint8_t> data) {
    struct Result {
        Util::PicturePtr picture;
        std::string error;
    };
    auto decoding = StartBeside<Result>([bytes = std::move(data)] {
        Result r;
        r.picture = Util::PictureDecoder::Decode(bytes, &r.error);
        return r;
    });
    co_await ReadyOrLate(decoding, std::chrono::steady_clock::now() + kDecodeDeadline);
    if (!decoding->ready.load(std::memory_order_acquire)) {
        engine::Log::Warning("Cannot decode the picture " + url + " : it takes too long; given up");
        co_return;
    }
    Result& result = decoding->result;
    Util::TexturePtr picture = result.picture ? Util::MakeTexture(*result.picture, url) : nullptr;
    if (!picture) {
        engine::Log::Warning("Cannot decode the picture " + url + " : " + result.error);
        co_return;
    }
    cacheImageTexture[url] = picture;
    if (Alive(go) && callback) callback(picture);
}

void PromotionPictures::DownloadGif(const std::string& url, GifCallback callback, engine::GameObject* go) {
    if (auto it = cacheGifTexture.find(url); it != cacheGifTexture.end()) {
        if (callback) callback(it->second);
        return;
    }
    WebFileCache* cache = WebFileCache::Instance();
    if (!cache) return;
    engine::Ref<engine::GameObject> requester(go);
    engine::Ref<engine::Component> host = hostRef_;
    cache->Download(
        url,
        [this, host, url, callback = std::move(callback), requester](const std::vector<uint8_t>& data) {
            if (!host) return;
            OnDownloadGif(url, callback, requester.Get(), data);
        },
        &host_.gameObject());
}

void PromotionPictures::OnDownloadGif(const std::string& url, GifCallback callback, engine::GameObject* go,
                                      std::vector<uint8_t> data) {
    host_.StartRoutine(
        DecodeGifRoutine(url, std::move(callback), engine::Ref<engine::GameObject>(go), std::move(data)));
}

// Decodes beside the game loop, so a large animation never holds up a frame, and reports on the
// main thread in a later frame.
engine::Routine PromotionPictures::DecodeGifRoutine(std::string url, GifCallback callback,
                                                    engine::Ref<engine::GameObject> go,
                                                    std::vector<uint8_t> data) {
    struct Result {
        std::optional<Util::GifImage> image;
        std::string error;
    };
    auto decoding = StartBeside<Result>([bytes = std::move(data)] {
        Result r;
        r.image = Util::GifDecoder::Decode(bytes, &r.error);
        return r;
    });
    co_await ReadyOrLate(decoding, std::chrono::steady_clock::now() + kDecodeDeadline);
    if (!decoding->ready.load(std::memory_order_acquire)) {
        engine::Log::Warning("Cannot decode the GIF " + url + " : it takes too long; given up");
        co_return;
    }
    Result& result = decoding->result;
    if (!result.image) {
        engine::Log::Warning("Cannot decode the GIF " + url + " : " + result.error);
        co_return;
    }
    // Textures are made here, on the main thread, where the renderer will use them.
    std::vector<Util::GifTexture> textures;
    textures.reserve(result.image->frames.size());
    for (const Util::GifFrame& frame : result.image->frames) {
        textures.push_back({Util::MakeTexture(*frame.picture, url), frame.delay});
        if (!textures.back().texture) co_return;
    }
    auto frames = std::make_shared<const std::vector<Util::GifTexture>>(std::move(textures));
    cacheGifTexture[url] = frames;
    if (Alive(go) && callback) callback(frames);
}

}  // namespace Quillon::Kestrel::Api
