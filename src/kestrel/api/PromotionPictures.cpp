#include "kestrel/api/PromotionPictures.h"

#include <future>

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
    std::string error;
    Util::PicturePtr decoded = Util::PictureDecoder::Decode(data, &error);
    Util::TexturePtr picture = decoded ? Util::MakeTexture(*decoded, url) : nullptr;
    if (!picture) {
        engine::Log::Warning("Cannot decode the picture " + url + " : " + error);
        return;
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
    std::future<Result> decoding = std::async(std::launch::async, [bytes = std::move(data)] {
        Result r;
        r.image = Util::GifDecoder::Decode(bytes, &r.error);
        return r;
    });
    co_await engine::WaitUntil{
        [&decoding] { return decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
    Result result = decoding.get();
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
