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
// The lists are never destroyed: pictures kept in statics go after them at exit.
std::unordered_set<Texture*>& WithCopies() {
    static auto* set = new std::unordered_set<Texture*>;
    return *set;
}
// Pictures that made a resampled copy in the frame being drawn.
std::vector<Texture*>& MadeCopiesThisFrame() {
    static auto* list = new std::vector<Texture*>;
    return *list;
}
// Pictures that hold a card copy at their own size (drawing thread only).
std::unordered_set<Texture*>& WithCardCopy() {
    static auto* set = new std::unordered_set<Texture*>;
    return *set;
}
size_t g_resampledBytes = 0;
size_t g_cardCopyBytes = 0;
size_t g_resampledBudget = Texture::kResampledBudgetBytes;
// Every use of a card copy takes the next mark, so a mark tells which copies were drawn after it.
uint64_t g_resampleUse = 0;
// The marks at which the drawn frame now and the one before it began (0: no frame told yet).
uint64_t g_frameStart = 0;
uint64_t g_lastFrameStart = 0;
// Whether copies made anew are kept, and the one made to be drawn once while they are not.
bool g_keepNewCopies = true;
struct PassingCopy {
    const Texture* owner = nullptr;
    SDL_Texture* gpu = nullptr;
    uint64_t epoch = 0;
} g_passing;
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
    // Only a picture with copies is listed: one that never had any (a screenshot let go on the
    // encoder's thread) touches nothing shared.
    if (!resampled_.empty()) {
        for (auto& r : resampled_) DropResampled(r);
        WithCopies().erase(this);
    }
    if (newCopyFrame_ != 0 && newCopyFrame_ == g_frameStart) std::erase(MadeCopiesThisFrame(), this);
    if (g_passing.owner == this) DropPassingCopy();
    if (gpu_) DropCardCopy();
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
bool Texture::OpaqueIn(RectInt src) const {
    if (opaque_) return true;
    if (src.Empty()) src = {0, 0, w_, h_};
    src = {std::max(src.x, 0), std::max(src.y, 0), std::min(src.x + src.w, w_), std::min(src.y + src.h, h_)};
    src.w -= src.x;
    src.h -= src.y;
    if (src.Empty()) return false;
    for (const OpacityAnswer& a : opacity_)
        if (a.src == src && a.version == version_) return a.opaque;
    bool opaque = true;
    const auto* rows = static_cast<const uint8_t*>(surface_->pixels);
    for (int y = src.y; y < src.y + src.h && opaque; ++y) {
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
    std::erase_if(opacity_, [&](const OpacityAnswer& a) { return a.version != version_; });
    if (opacity_.size() >= kKept) opacity_.erase(opacity_.begin());
    opacity_.push_back({src, version_, opaque});
    return opaque;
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

void Texture::DropCardCopy() {
    if (!gpu_) return;
    if (gpuEpoch_ == g_gpuEpoch.load()) SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    g_cardCopyBytes -= std::min(g_cardCopyBytes, static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4);
    WithCardCopy().erase(this);
}

SDL_Texture* Texture::GpuTexture(SDL_Renderer* renderer) {
    const uint64_t epoch = g_gpuEpoch.load();
    if (gpu_ && (gpuOwner_ != renderer || gpuEpoch_ != epoch)) DropCardCopy();
    gpuLastUse_ = ++g_resampleUse;
    if (!gpu_) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, smooth_ ? "linear" : "nearest");
        gpu_ = SDL_CreateTexture(renderer, g_gpuFormat, SDL_TEXTUREACCESS_STATIC, w_, h_);
        if (!gpu_) return nullptr;
        SDL_SetTextureBlendMode(gpu_, opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        gpuOwner_ = renderer;
        gpuEpoch_ = epoch;
        dirty_ = true;
        g_cardCopyBytes += static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4;
        WithCardCopy().insert(this);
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

size_t Texture::ResampledBytes() {
    return g_resampledBytes;
}

size_t Texture::SetResampledBudget(size_t bytes) {
    const size_t before = g_resampledBudget;
    g_resampledBudget = bytes;
    return before;
}

size_t Texture::ResampledBudget() {
    return g_resampledBudget;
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
    while (g_resampledBytes + incoming > g_resampledBudget) {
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

uint64_t Texture::ResampledUseMark() {
    return g_resampleUse;
}

size_t Texture::DropResampledUnusedSince(uint64_t mark) {
    const size_t before = g_resampledBytes;
    for (auto it = WithCopies().begin(); it != WithCopies().end();) {
        Texture* t = *it;
        std::erase_if(t->resampled_, [mark](ResampledCopy& c) {
            if (c.lastUse > mark) return false;
            DropResampled(c);
            return true;
        });
        it = t->resampled_.empty() ? WithCopies().erase(it) : std::next(it);
    }
    return before - std::min(before, g_resampledBytes);
}

size_t Texture::DropCardCopiesUnusedSince(uint64_t mark) {
    const size_t before = g_cardCopyBytes;
    for (auto it = WithCardCopy().begin(); it != WithCardCopy().end();) {
        Texture* t = *it++;  // DropCardCopy takes the picture off the list
        if (t->gpuLastUse_ <= mark) t->DropCardCopy();
    }
    return before - std::min(before, g_cardCopyBytes);
}

size_t Texture::CardCopyBytes() {
    return g_cardCopyBytes;
}

void Texture::BeginDrawnFrame() {
    // The frame that ends: a picture that got a new copy in it lets go of its copies of the same part
    // drawn in the frame before but not in this one.
    // A copy one pixel off a new one stays: a picture moving by fractions of a pixel rounds to
    // either of two sizes (a falling ring's glow, the mover's slices), and would otherwise be
    // resampled again in every frame.
    auto near = [](int a, int b) { return a - b <= 1 && b - a <= 1; };
    auto jitter = [&](const ResampledCopy& a, const ResampledCopy& b) {
        return near(a.w, b.w) && near(a.h, b.h) && near(a.window.x, b.window.x) &&
               near(a.window.y, b.window.y) && near(a.window.w, b.window.w) && near(a.window.h, b.window.h);
    };
    for (Texture* t : MadeCopiesThisFrame()) {
        std::vector<const ResampledCopy*> made;
        for (const ResampledCopy& c : t->resampled_)
            if (c.made > g_frameStart) made.push_back(&c);
        std::vector<size_t> drop;
        for (size_t i = 0; i < t->resampled_.size(); ++i) {
            const ResampledCopy& c = t->resampled_[i];
            if (c.lastUse <= g_lastFrameStart || c.lastUse >= g_frameStart) continue;
            bool samePart = false, oneOff = false;
            for (const ResampledCopy* n : made)
                if (n->src == c.src) samePart = true, oneOff = oneOff || jitter(*n, c);
            if (samePart && !oneOff) drop.push_back(i);
        }
        for (size_t k = drop.size(); k-- > 0;) {
            DropResampled(t->resampled_[drop[k]]);
            t->resampled_.erase(t->resampled_.begin() + static_cast<std::ptrdiff_t>(drop[k]));
        }
        if (t->resampled_.empty()) WithCopies().erase(t);
    }
    MadeCopiesThisFrame().clear();
    g_lastFrameStart = g_frameStart;
    g_frameStart = ++g_resampleUse;
}

bool Texture::HasResampledGpuTexture(SDL_Renderer* renderer, RectInt src, int w, int h,
                                     RectInt window) const {
    if (src.Empty()) src = {0, 0, w_, h_};
    if (window.Empty()) window = {0, 0, w, h};
    const uint64_t epoch = g_gpuEpoch.load();
    for (const ResampledCopy& c : resampled_)
        if (c.src == src && c.w == w && c.h == h && c.window == window)
            return c.version == version_ && c.owner == renderer && c.epoch == epoch && c.gpu;
    return false;
}

void Texture::DropPassingCopy() {
    // The renderer queues its drawing: letting go of a texture it still has to draw draws it first.
    if (g_passing.gpu && g_passing.epoch == g_gpuEpoch.load()) SDL_DestroyTexture(g_passing.gpu);
    g_passing = {};
}

bool Texture::SetKeepNewResampledCopies(bool keep) {
    const bool before = g_keepNewCopies;
    g_keepNewCopies = keep;
    if (keep) DropPassingCopy();
    return before;
}

SDL_Texture* Texture::ResampledGpuTexture(SDL_Renderer* renderer, RectInt src, int w, int h, RectInt window) {
    ++g_resampleUse;
    if (g_passing.gpu) DropPassingCopy();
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
            if (resampled_.empty()) WithCopies().erase(this);
            break;
        }
    }
    window = FitWindow(window, w, h);
    if (window.Empty()) return nullptr;
    const size_t bytes = static_cast<size_t>(window.w) * static_cast<size_t>(window.h) * 4;
    if (g_keepNewCopies) MakeRoomForResampled(bytes);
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
    if (!g_keepNewCopies) {
        g_passing = {this, gpu, epoch};
        return gpu;
    }
    constexpr size_t kMaxCopies = 24;
    if (resampled_.size() >= kMaxCopies) {
        auto oldest = std::min_element(resampled_.begin(), resampled_.end(),
                                       [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
        DropResampled(*oldest);
        resampled_.erase(oldest);
    }
    resampled_.push_back(
        {src, w, h, window, bytes, version_, g_resampleUse, g_resampleUse, gpu, renderer, epoch});
    if (g_frameStart != 0 && newCopyFrame_ != g_frameStart) {
        newCopyFrame_ = g_frameStart;
        MadeCopiesThisFrame().push_back(this);
    }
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

uint64_t Texture::NewVersion() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

uint64_t GpuEpoch() {
    return g_gpuEpoch.load();
}

}  // namespace engine
