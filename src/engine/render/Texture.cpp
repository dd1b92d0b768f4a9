#include "engine/render/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "engine/io/FileWrite.h"
#include "engine/io/Log.h"

namespace engine {
namespace {

std::atomic<uint64_t> g_gpuEpoch{1};

// Pictures that hold resampled card copies, for the budget over all of them (drawing thread only).
std::unordered_set<Texture*>& WithCopies() {
    static std::unordered_set<Texture*> set;
    return set;
}
size_t g_resampledBytes = 0;
uint64_t g_resampleUse = 0;
uint32_t g_gpuFormat = SDL_PIXELFORMAT_RGBA32;

uint8_t ToByte(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Copies a surface's RGBA pixels to a card texture in whatever format the card uses.
void Upload(SDL_Texture* gpu, SDL_Surface* surface) {
    Uint32 format = 0;
    SDL_QueryTexture(gpu, &format, nullptr, nullptr, nullptr);
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(gpu, nullptr, surface->pixels, surface->pitch);
    } else {
        std::vector<uint8_t> converted(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4);
        SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch,
                          format, converted.data(), surface->w * 4);
        SDL_UpdateTexture(gpu, nullptr, converted.data(), surface->w * 4);
    }
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name) : surface_(surface), name_(std::move(name)) {
    w_ = surface_->w;
    h_ = surface_->h;
}

Texture::~Texture() {
    for (auto& r : resampled_) DropResampled(r);
    WithCopies().erase(this);
    if (gpu_ && gpuEpoch_ == g_gpuEpoch.load()) SDL_DestroyTexture(gpu_);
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
    return std::shared_ptr<Texture>(new Texture(s, std::move(name)));
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* converted = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            Log::Error(std::string("Cannot convert a picture: ") + SDL_GetError());
            return nullptr;
        }
    }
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
    MarkDirty();
    return static_cast<uint8_t*>(surface_->pixels);
}
const uint8_t* Texture::Pixels() const {
    return static_cast<const uint8_t*>(surface_->pixels);
}
int Texture::pitch() const {
    return surface_->pitch;
}

Rgba8 Texture::GetPixel8(int x, int y) const {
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
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
        auto* s = static_cast<std::string*>(ctx->hidden.unknown.data1);
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(s->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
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

SDL_Texture* Texture::GpuTexture(SDL_Renderer* renderer) {
    const uint64_t epoch = g_gpuEpoch.load();
    if (gpu_ && (gpuOwner_ != renderer || gpuEpoch_ != epoch)) {
        if (gpuEpoch_ == epoch) SDL_DestroyTexture(gpu_);
        gpu_ = nullptr;
    }
    if (!gpu_) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, smooth_ ? "linear" : "nearest");
        gpu_ = SDL_CreateTexture(renderer, g_gpuFormat, SDL_TEXTUREACCESS_STATIC, w_, h_);
        if (!gpu_) return nullptr;
        SDL_SetTextureBlendMode(gpu_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        gpuOwner_ = renderer;
        gpuEpoch_ = epoch;
        dirty_ = true;
    }
    if (dirty_) {
        SDL_SetTextureBlendMode(gpu_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        Upload(gpu_, surface_);
        dirty_ = false;
    }
    return gpu_;
}

namespace {

constexpr int kRgbaOrder[4] = {0, 1, 2, 3};
constexpr int kBgraOrder[4] = {2, 1, 0, 3};

// The window's size within a w by h picture; empty when it lies outside.
RectInt FitWindow(RectInt window, int w, int h) {
    if (window.Empty()) window = {0, 0, w, h};
    window.w = std::min(window.w, w - window.x);
    window.h = std::min(window.h, h - window.y);
    if (w <= 0 || h <= 0 || window.x < 0 || window.y < 0 || window.Empty()) return {};
    return window;
}

}  // namespace

std::shared_ptr<Texture> Texture::Resampled(RectInt src, int w, int h, RectInt window) const {
    window = FitWindow(window, w, h);
    if (window.Empty()) return nullptr;
    auto out = Texture::Create(window.w, window.h, name_ + "@" + std::to_string(w) + "x" + std::to_string(h));
    if (!out) return nullptr;
    out->opaque_ = opaque_;
    ResampleInto(src, w, h, window, static_cast<uint8_t*>(out->surface_->pixels), out->surface_->pitch,
                 kRgbaOrder);
    out->MarkDirty();
    return out;
}

void Texture::ResampleInto(RectInt src, int w, int h, RectInt window, uint8_t* out, int outPitch,
                           const int order[4]) const {
    if (src.Empty()) src = {0, 0, w_, h_};
    // A rectangle from outside (a damaged file, a bad table) may reach past the picture: only the
    // part that lies on it is read, and nothing at all when none does.
    const long long x0 = std::max<long long>(src.x, 0), y0 = std::max<long long>(src.y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(src.x) + src.w, w_);
    const long long y1 = std::min<long long>(static_cast<long long>(src.y) + src.h, h_);
    if (x1 <= x0 || y1 <= y0 || w <= 0 || h <= 0) {
        for (int y = 0; y < window.h; ++y)
            std::fill_n(out + y * outPitch, static_cast<size_t>(window.w) * 4, 0);
        return;
    }
    src = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    // Premultiplied sampling, so transparent neighbours do not darken the edges. Each output pixel
    // averages n by n bilinear samples; the weights split into a row part and a column part, so the
    // rows are filtered first (each source row once) and then combined down the columns.
    const float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
    const int nx = std::clamp(static_cast<int>(std::ceil(sx)), 1, 4),
              ny = std::clamp(static_cast<int>(std::ceil(sy)), 1, 4);
    struct Taps {
        std::vector<int> index;  // source pixel, 2n a coordinate
        std::vector<float> weight;
    };
    auto makeTaps = [](int outFirst, int outCount, int n, float scale, int first, int count) {
        Taps t;
        t.index.reserve(static_cast<size_t>(outCount * n * 2));
        t.weight.reserve(static_cast<size_t>(outCount * n * 2));
        for (int o = outFirst; o < outFirst + outCount; ++o) {
            for (int i = 0; i < n; ++i) {
                const float f = first + (o + (i + 0.5f) / n) * scale - 0.5f;
                const int k = static_cast<int>(std::floor(f));
                const float frac = f - k;
                t.index.push_back(std::clamp(k, first, first + count - 1));
                t.weight.push_back(1 - frac);
                t.index.push_back(std::clamp(k + 1, first, first + count - 1));
                t.weight.push_back(frac);
            }
        }
        return t;
    };
    // Only the window's part of the whole w by h picture is made.
    const Taps cols = makeTaps(window.x, window.w, nx, sx, src.x, src.w);
    const Taps rows = makeTaps(window.y, window.h, ny, sy, src.y, src.h);
    const size_t colTaps = static_cast<size_t>(nx) * 2, rowTaps = static_cast<size_t>(ny) * 2;
    const uint8_t* in = static_cast<const uint8_t*>(surface_->pixels);
    const int inPitch = pitch();
    // Filtered source rows (premultiplied colour and alpha per output column), made when first
    // needed and let go once every later output row lies below them.
    std::vector<std::vector<float>> filtered(static_cast<size_t>(src.h));
    auto filteredRow = [&](int sourceRow) -> const std::vector<float>& {
        std::vector<float>& row = filtered[static_cast<size_t>(sourceRow - src.y)];
        if (!row.empty()) return row;
        row.assign(static_cast<size_t>(window.w) * 4, 0.0f);
        const uint8_t* line = in + sourceRow * inPitch;
        for (int x = 0; x < window.w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const size_t t0 = static_cast<size_t>(x) * colTaps;
            for (size_t t = t0; t < t0 + colTaps; ++t) {
                const uint8_t* p = line + cols.index[t] * 4;
                const float a = p[3] * cols.weight[t];
                acc[0] += p[0] * a;
                acc[1] += p[1] * a;
                acc[2] += p[2] * a;
                acc[3] += a;
            }
            std::copy(acc, acc + 4, row.begin() + x * 4);
        }
        return row;
    };
    const float samples = static_cast<float>(nx * ny);
    std::vector<float> acc(static_cast<size_t>(window.w) * 4);
    int released = src.y;
    for (int y = 0; y < window.h; ++y) {
        const size_t t0 = static_cast<size_t>(y) * rowTaps;
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (size_t t = t0; t < t0 + rowTaps; ++t) {
            const float wy = rows.weight[t];
            if (wy == 0.0f) continue;
            const std::vector<float>& row = filteredRow(rows.index[t]);
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += row[i] * wy;
        }
        // Rows above the lowest one this output row used are never needed again.
        int lowest = rows.index[t0];
        for (size_t t = t0; t < t0 + rowTaps; ++t) lowest = std::min(lowest, rows.index[t]);
        for (; released < lowest; ++released)
            std::vector<float>().swap(filtered[static_cast<size_t>(released - src.y)]);
        uint8_t* d = out + y * outPitch;
        for (int x = 0; x < window.w; ++x, d += 4) {
            const float* a4 = &acc[static_cast<size_t>(x) * 4];
            for (int c = 0; c < 3; ++c)
                d[order[c]] =
                    a4[3] > 0 ? static_cast<uint8_t>(std::clamp(a4[c] / a4[3] + 0.5f, 0.0f, 255.0f)) : 0;
            d[order[3]] = static_cast<uint8_t>(std::clamp(a4[3] / samples + 0.5f, 0.0f, 255.0f));
        }
    }
}

size_t Texture::ResampledBytes() {
    return g_resampledBytes;
}

void Texture::DropResampled(ResampledCopy& copy) {
    if (copy.gpu && copy.epoch == g_gpuEpoch.load()) SDL_DestroyTexture(copy.gpu);
    copy.gpu = nullptr;
    g_resampledBytes -= std::min(g_resampledBytes, copy.bytes);
    copy.bytes = 0;
}

void Texture::MakeRoomForResampled(size_t incoming) {
    // Copies of a renderer that is gone hold nothing any more.
    const uint64_t epoch = g_gpuEpoch.load();
    for (auto it = WithCopies().begin(); it != WithCopies().end();) {
        Texture* t = *it;
        std::erase_if(t->resampled_, [epoch](ResampledCopy& c) {
            if (c.epoch == epoch) return false;
            DropResampled(c);
            return true;
        });
        it = t->resampled_.empty() ? WithCopies().erase(it) : std::next(it);
    }
    while (g_resampledBytes + incoming > kResampledBudgetBytes) {
        Texture* owner = nullptr;
        size_t index = 0;
        uint64_t oldest = UINT64_MAX;
        for (Texture* t : WithCopies())
            for (size_t i = 0; i < t->resampled_.size(); ++i)
                if (t->resampled_[i].lastUse < oldest)
                    oldest = t->resampled_[i].lastUse, owner = t, index = i;
        if (!owner) return;
        DropResampled(owner->resampled_[index]);
        owner->resampled_.erase(owner->resampled_.begin() + static_cast<std::ptrdiff_t>(index));
        if (owner->resampled_.empty()) WithCopies().erase(owner);
    }
}

SDL_Texture* Texture::ResampledGpuTexture(SDL_Renderer* renderer, RectInt src, int w, int h, RectInt window) {
    ++g_resampleUse;
    if (src.Empty()) src = {0, 0, w_, h_};
    if (window.Empty()) window = {0, 0, w, h};
    const uint64_t epoch = g_gpuEpoch.load();
    for (auto it = resampled_.begin(); it != resampled_.end(); ++it) {
        if (it->src == src && it->w == w && it->h == h && it->window == window) {
            if (it->version == version_ && it->owner == renderer && it->epoch == epoch && it->gpu) {
                it->lastUse = g_resampleUse;
                return it->gpu;
            }
            DropResampled(*it);
            resampled_.erase(it);
            break;
        }
    }
    window = FitWindow(window, w, h);
    if (window.Empty()) return nullptr;
    const size_t bytes = static_cast<size_t>(window.w) * static_cast<size_t>(window.h) * 4;
    MakeRoomForResampled(bytes);
    // Resampled straight into the card's own pixels when they are in a byte order we write; no
    // copy of the picture is kept anywhere else.
    const int* order = g_gpuFormat == SDL_PIXELFORMAT_RGBA32   ? kRgbaOrder
                       : g_gpuFormat == SDL_PIXELFORMAT_BGRA32 ? kBgraOrder
                                                               : nullptr;
    SDL_Texture* gpu =
        SDL_CreateTexture(renderer, g_gpuFormat,
                          order ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, window.w, window.h);
    if (!gpu) return nullptr;
    SDL_SetTextureBlendMode(gpu, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    void* pixels = nullptr;
    int pitch = 0;
    if (order && SDL_LockTexture(gpu, nullptr, &pixels, &pitch) == 0) {
        ResampleInto(src, w, h, window, static_cast<uint8_t*>(pixels), pitch, order);
        SDL_UnlockTexture(gpu);
    } else {
        auto copy = Resampled(src, w, h, window);
        if (!copy) {
            SDL_DestroyTexture(gpu);
            return nullptr;
        }
        Upload(gpu, copy->surface_);
    }
    constexpr size_t kMaxCopies = 24;
    if (resampled_.size() >= kMaxCopies) {
        auto oldest = std::min_element(resampled_.begin(), resampled_.end(),
                                       [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
        DropResampled(*oldest);
        resampled_.erase(oldest);
    }
    resampled_.push_back({src, w, h, window, bytes, version_, g_resampleUse, gpu, renderer, epoch});
    g_resampledBytes += bytes;
    WithCopies().insert(this);
    return gpu;
}

void Texture::SetGpuFormat(uint32_t sdlPixelFormat) {
    g_gpuFormat = sdlPixelFormat;
}

void Texture::ForgetGpuCopies() {
    g_gpuEpoch.fetch_add(1);
}

uint64_t GpuEpoch() {
    return g_gpuEpoch.load();
}

}  // namespace engine
