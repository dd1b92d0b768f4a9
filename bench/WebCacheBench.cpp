// Downloads and pictures of the promotion button: a cached file served while the server cannot be
// reached, a picture already in memory, and decoding an animated GIF of 20 frames at 200 x 200.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "kestrel/api/PromotionTool.h"
#include "kestrel/util/GifDecoder.h"
#include "kestrel/util/PictureTexture.h"
#include "kestrel/util/WebFileCache.h"

namespace {
using Quillon::Kestrel::Util::GifDecoder;
using Quillon::Kestrel::Util::WebFileCache;
namespace fs = std::filesystem;

// A loopback port that is bound but not listening: every connection is refused at once.
int ClosedLoopbackPort(int& fd) {
    // The caller gets the socket back through fd and must keep it open for as long as the port is
    // used: while it stays bound, no other program can take the port and start to listen there.
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port field stays zero from the initialiser, so bind lets the system pick a free one and
    // getsockname reads back which it was.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// Points the data folder at a temporary one and silences the console for the life of the object,
// so it must be created before anything asks the cache for a path.
struct QuietCacheFolder {
    fs::path folder = fs::temp_directory_path() / "torello-bench-cache";
    QuietCacheFolder() {
        engine::Log::SetConsoleEnabled(false);
        fs::create_directories(folder);
        engine::Paths::SetDataDir(folder.string());
    }
    ~QuietCacheFolder() {
        engine::Paths::SetDataDir("");
        fs::remove_all(folder);
        engine::Log::SetConsoleEnabled(true);
    }
};

// From the request to the callback with the cached bytes, the HEAD request being refused.
void BM_CacheHitWithoutNetwork(benchmark::State& state) {
    // Declared before the runtime and so destroyed after it: the folder still exists while the
    // runtime shuts down.
    QuietCacheFolder quiet;
    engine::Runtime rt;
    int fd = -1;
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort(fd)) + "/promo.png";
    WebFileCache::CreateCacheDirectory();
    // Plants 65536 bytes at the very path the cache derives from this address. The unnamed stream
    // closes at the end of the statement, so the file is complete before the first download.
    std::ofstream(WebFileCache::UrlToCachePath(url), std::ios::binary) << std::string(64 * 1024, 'x');
    WebFileCache* cache = WebFileCache::Instance();
    for (auto _ : state) {
        // Serves as result and as done flag, which works because the cached file is not empty. The
        // callback holds a reference to it, so the pass has to wait for the callback before it
        // ends.
        size_t got = 0;
        cache->Download(
            url, [&](const std::vector<uint8_t>& data) { got = data.size(); }, nullptr);
        while (got == 0) rt.Step(0.0);
        benchmark::DoNotOptimize(got);
    }
    ::close(fd);
}
// Wall time, because time spent waiting is not counted as CPU time.
BENCHMARK(BM_CacheHitWithoutNetwork)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A picture the promotion tool decoded earlier in the run.
void BM_PictureHitInMemory(benchmark::State& state) {
    engine::Runtime rt;
    Quillon::Kestrel::Api::PromotionTool* tool = Quillon::Kestrel::Api::PromotionTool::Instance();
    // The key must be the same text as the address requested in the loop.
    tool->Pictures().cacheImageTexture["http://example.com/promo.png"] = engine::Texture::Create(64, 64);
    for (auto _ : state) {
        bool got = false;
        // No runtime step follows, unlike in the cached file case, so the call alone is timed.
        tool->DownloadImage(
            "http://example.com/promo.png", [&](auto) { got = true; }, nullptr);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_PictureHitInMemory)->Unit(benchmark::kMicrosecond);

// Output callback of giflib, with the vector given to EGifOpen as its user data. It must return
// the full length, since giflib takes any other count for a failed write.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// 20 full frames of 200 x 200 in 256 colours: a moving gradient with a speckle of noise, so the
// compressed data is neither trivial nor pure noise.
std::vector<uint8_t> TwentyFrameGif() {
    constexpr int kSide = 200;
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, &WriteToVector, &error);
    std::vector<GifColorType> palette(256);
    for (int i = 0; i < 256; ++i) {
        // Entry 40, for example, is (40, 215, 24): 40 * 7 is 280, which wraps to 24 in a byte.
        palette[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i),
                      static_cast<GifByteType>(i * 7)};
    }
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    // The graphics control extensions below belong to GIF89a, and the version has to be chosen
    // before the screen descriptor writes the file header.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, kSide, kSide, 8, 0, map);
    // The screen descriptor made its own copy of the map, so this one can go.
    GifFreeMapObject(map);
    // A fixed start value gives the same file in every run, which keeps the timings comparable.
    uint32_t noise = 12345;
    std::vector<GifPixelType> line(kSide);
    for (int frame = 0; frame < 20; ++frame) {
        // The delay counts hundredths of a second, so it grows from 50 ms in the first frame to
        // 240 ms in the last.
        GraphicsControlBlock gcb{DISPOSE_BACKGROUND, false, 5 + frame, NO_TRANSPARENT_COLOR};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                noise = noise * 1103515245u + 12345u;
                // Bits 16 to 19 decide whether a pixel is a speckle, about one in 16, and bits 24
                // to 31 give its strength.
                const int speckle = (noise >> 16) % 16 == 0 ? static_cast<int>(noise >> 24) : 0;
                // The sum may pass 255 and wraps in the cast: the last corner of the last frame is
                // (199 + 199 + 171) / 2 = 284 and is stored as 28 when it has no speckle.
                line[x] = static_cast<GifPixelType>((x + y + frame * 9) / 2 + speckle);
            }
            EGifPutLine(gif, line.data(), kSide);
        }
    }
    // Closing writes the end of the file into the vector, so it has to come before the return.
    EGifCloseFile(gif, &error);
    return out;
}

void BM_DecodeGif20Frames200x200(benchmark::State& state) {
    const std::vector<uint8_t> bytes = TwentyFrameGif();
    for (auto _ : state) {
        auto image = GifDecoder::Decode(bytes);
        if (!image || image->frames.size() != 20) {
            state.SkipWithError("decode failed");
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            break;
        }
        benchmark::DoNotOptimize(image);
    }
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024.0;
}
BENCHMARK(BM_DecodeGif20Frames200x200)->Unit(benchmark::kMillisecond);

// The same, up to the textures the button shows.
void BM_DecodeGif20Frames200x200ToTextures(benchmark::State& state) {
    const std::vector<uint8_t> bytes = TwentyFrameGif();
    for (auto _ : state) {
        auto image = GifDecoder::Decode(bytes);
        // The image and this vector are destroyed inside the loop, so their release is part of the
        // time.
        std::vector<Quillon::Kestrel::Util::TexturePtr> textures;
        for (const auto& frame : image->frames)
            textures.push_back(Quillon::Kestrel::Util::MakeTexture(*frame.picture));
        benchmark::DoNotOptimize(textures);
    }
}
BENCHMARK(BM_DecodeGif20Frames200x200ToTextures)->Unit(benchmark::kMillisecond);

}  // namespace
