/*
 * Keeps a picture as an RGBA32 surface in memory, and reads, changes and saves it there. The
 * surface holds the true pixels; copies on the card are derived from it. Writing goes through
 * MarkDirty, which gives the picture a new version, and cached answers such as those of OpaqueIn
 * count only for the version they were made from. Loading runs from Load through FromSurface,
 * which brings other formats to RGBA32, so the pixel code can rely on four bytes a pixel.
 */
#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/io/FileWrite.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

uint8_t ToByte(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Adding 0.5 rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

// Takes over the surface, which the destructor frees. It must not be null, so the factories check
// before they come here.
Texture::Texture(SDL_Surface* surface, std::string name) : surface_(surface), name_(std::move(name)) {
    w_ = surface_->w;
    h_ = surface_->h;
}

Texture::~Texture() {
    // Only a picture with copies is listed: one that never had any (a screenshot let go on the
    // encoder's thread) touches nothing shared.
    if (!resampled_.empty() || gpu_ || newCopyFrame_ != 0) LetGoOfCopies();
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::Create(int w, int h, std::string name) {
    w = std::max(1, w);
    h = std::max(1, h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(s, nullptr, 0);
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<Texture>(new Texture(s, std::move(name)));
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* converted = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The surface passed in is freed whether or not the conversion worked: the caller has
        // given it up in either case.
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::Error(std::string("Cannot convert a picture: ") + SDL_GetError());
            return nullptr;
        }
    }
    // Without blending, a blit from this surface copies colour and alpha as they are.
    SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_NONE);
    return std::shared_ptr<Texture>(new Texture(converted, std::move(name)));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Error("Cannot read the picture " + path + ": " + IMG_GetError());
        return nullptr;
    }
    return FromSurface(s, path);
}

uint8_t* Texture::Pixels() {
    // The version changes when the pointer is handed out, before anything is written through it.
    // Code that only reads should use the const overload, or cached answers and card copies go
    // stale for nothing.
    MarkDirty();
    return static_cast<uint8_t*>(surface_->pixels);
}
const uint8_t* Texture::Pixels() const {
    return static_cast<const uint8_t*>(surface_->pixels);
}
bool Texture::OpaqueIn(RectInt src) const {
    // A picture set opaque is taken at its word, without a look at its pixels or at the part asked
    // for.
    if (opaque_) return true;
    if (src.Empty()) src = {0, 0, w_, h_};
    // For a moment w and h hold the right and bottom edges. In a 10 by 10 picture, {-2, 3, 5, 20}
    // becomes {0, 3, 3, 10} here and {0, 3, 3, 7} after the subtraction. A part wholly outside
    // ends up empty and counts as not opaque.
    src = {std::max(src.x, 0), std::max(src.y, 0), std::min(src.x + src.w, w_), std::min(src.y + src.h, h_)};
    src.w -= src.x;
    src.h -= src.y;
    if (src.Empty()) return false;
    for (const OpacityAnswer& a : opacity_)
        if (a.src == src && a.version == version_) return a.opaque;
    bool opaque = true;
    const auto* rows = static_cast<const uint8_t*>(surface_->pixels);
    for (int y = src.y; y < src.y + src.h && opaque; ++y) {
        // The + 3 starts at the alpha byte, and steps of 4 stay on it.
        const uint8_t* px =
            rows + static_cast<size_t>(y) * surface_->pitch + static_cast<size_t>(src.x) * 4 + 3;
        for (int x = 0; x < src.w; ++x, px += 4)
            if (*px != 255) {
                opaque = false;
                break;
            }
    }
    // A few parts of one picture (a sliced panel's middle, a sheet's cells) are asked about.
    constexpr size_t kKept = 4;
    // Answers for older pixels can never match again, so they go first. If four current ones
    // remain, the front one, which is the oldest, makes room.
    std::erase_if(opacity_, [&](const OpacityAnswer& a) { return a.version != version_; });
    if (opacity_.size() >= kKept) opacity_.erase(opacity_.begin());
    opacity_.push_back({src, version_, opaque});
    return opaque;
}

int Texture::pitch() const {
    return surface_->pitch;
}

Rgba8 Texture::GetPixel8(int x, int y) const {
    // Outside the picture a read gives transparent black and a write does nothing, so drawing code
    // may run over the edges.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    const uint8_t* p = Pixels() + y * pitch() + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

Color Texture::GetPixel(int x, int y) const {
    const Rgba8 c = GetPixel8(x, y);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void Texture::SetPixel8(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    // Goes to the surface directly because Pixels() would take a version of its own on top of the
    // one taken below.
    uint8_t* p = static_cast<uint8_t*>(surface_->pixels) + y * pitch() + x * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    MarkDirty();
}

void Texture::SetPixel(int x, int y, Color c) {
    SetPixel8(x, y, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
}

void Texture::BlendPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a <= 0.0f) return;
    const Color d = GetPixel(x, y);
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const float outA = a + d.a * (1.0f - a);
    if (outA <= 0.0f) return;
    // Dividing by outA brings the colour back to straight alpha. White at 0.5 over opaque black
    // gives outA 1 and grey 0.5; over a transparent pixel it gives outA 0.5 and stays white, (1 *
    // 0.5 + 0) / 0.5 = 1.
    auto mix = [&](float s, float t) { return (s * a + t * d.a * (1.0f - a)) / outA; };
    SetPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

void Texture::Fill(Color c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) SetPixel(x, y, c);
}

namespace {

// An SDL stream that collects what is written into a string (SDL has no growing memory stream).
SDL_RWops* StringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream keeps only a pointer, so the string must outlive it.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
        auto* s = static_cast<std::string*>(ctx->hidden.unknown.data1);
        // Writes only append, so the position is always the end: asking for it gets the size, and
        // a seek from the start fails.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(s->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        // SDL expects the number of objects written here, not of bytes.
        return n;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

}  // namespace

bool Texture::SavePng(const std::string& path) const {
    // Encoded in memory first, then written whole with every step checked: on a full disk the PNG
    // writer itself reports success and leaves an empty file.
    std::string png;
    SDL_RWops* rw = StringWriter(png);
    // The 1 lets SDL_image close the stream, which frees the stream but not the string. Without a
    // stream the encoder is not called, and the log takes SDL's own error instead.
    if (!rw || IMG_SavePNG_RW(surface_, rw, 1) != 0 || png.empty()) {
        Log::Error("Cannot encode the picture " + path + ": " + (rw ? IMG_GetError() : SDL_GetError()));
        return false;
    }
    std::string why;
    if (!WriteWholeFile(path, png, &why)) {
        Log::Error("Cannot write the picture " + path + ": " + why);
        return false;
    }
    return true;
}

uint64_t Texture::NewVersion() {
    static std::atomic<uint64_t> next{1};
    // Counting from 1 keeps 0, the default in the cached records, from matching a picture.
    // Pictures may be made on several threads, hence the atomic; relaxed order is enough because
    // the numbers need only be unique and order no other data.
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
