#pragma once
// The promotion tool's downloaded pictures: still pictures and GIF frame lists, fetched through
// the web file cache, decoded once and kept in memory for the rest of the run. The promotion tool
// owns one and hands its DownloadImage and DownloadGif here.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "kestrel/util/PictureTexture.h"

namespace Quillon::Kestrel::Api {

class PromotionPictures {
  public:
    using ImageCallback = std::function<void(Util::TexturePtr picture)>;
    using GifCallback = std::function<void(Util::GifTextureList frames)>;

    // `host` is the promotion tool: its scene object owns the downloads, and GIFs are decoded on
    // its routines.
    explicit PromotionPictures(engine::Component& host);
    PromotionPictures(const PromotionPictures&) = delete;
    PromotionPictures& operator=(const PromotionPictures&) = delete;

    // Calls back with the picture, at once when it is in memory already; `go` is the requester,
    // which is not called back once it is gone.
    void DownloadImage(const std::string& url, ImageCallback callback, engine::GameObject* go);
    void OnDownloadImage(const std::string& url, const ImageCallback& callback, engine::GameObject* go,
                         const std::vector<uint8_t>& data);

    void DownloadGif(const std::string& url, GifCallback callback, engine::GameObject* go);
    void OnDownloadGif(const std::string& url, GifCallback callback, engine::GameObject* go,
                       std::vector<uint8_t> data);

    std::unordered_map<std::string, Util::TexturePtr> cacheImageTexture;
    std::unordered_map<std::string, Util::GifTextureList> cacheGifTexture;

    // A picture not decoded by then is given up on with a log line.
    static constexpr std::chrono::seconds kDecodeDeadline{10};

  private:
    engine::Routine DecodeImageRoutine(std::string url, ImageCallback callback,
                                       engine::Ref<engine::GameObject> go, std::vector<uint8_t> data);
    engine::Routine DecodeGifRoutine(std::string url, GifCallback callback,
                                     engine::Ref<engine::GameObject> go, std::vector<uint8_t> data);

    engine::Component& host_;
    engine::Ref<engine::Component> hostRef_;
};

}  // namespace Quillon::Kestrel::Api
