#pragma once
// A picture in memory: RGBA pixels the game can draw into, read back and write out as PNG, plus a
// copy on the graphics card made on first use by the renderer and refreshed when the pixels change.
//
//   auto tex = engine::Texture::Create(128, 128);
//   tex->SetPixel(3, 4, engine::Color(1, 0, 0));   // (0,0) is the top-left pixel
//   tex->SavePng("/tmp/a.png");
//
// Textures are shared by sprites through std::shared_ptr; a texture made before any window exists
// works the same as one made after.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class TextureCopies;

// A rectangle of whole pixels, origin top-left.
struct RectInt {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const RectInt&) const = default;
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
};

// A rectangle in floating units, origin bottom-left (y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// One pixel as 8-bit channels.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// Changes whenever the renderer that holds card copies goes away.
uint64_t GpuEpoch();

class Texture {
  public:
    // A transparent texture of w by h pixels (at least 1 by 1).
    static std::shared_ptr<Texture> Create(int w, int h, std::string name = {});
    // Reads a PNG or JPEG; null (and a log line) when the file cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Takes ownership of a surface in any format (converted to RGBA).
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, std::string name = {});

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Rgba8 GetPixel8(int x, int y) const;
    Color GetPixel(int x, int y) const;
    void SetPixel8(int x, int y, Rgba8 c);
    void SetPixel(int x, int y, Color c);
    // Straight-alpha "over" blend of c onto the pixel.
    void BlendPixel(int x, int y, Color c);
    void Fill(Color c);
    // Raw RGBA bytes, row after row, `pitch()` bytes a row.
    uint8_t* Pixels();
    const uint8_t* Pixels() const;
    int pitch() const;
    // Call after writing through Pixels(); SetPixel and friends do it themselves.
    // Changes whenever the pixels do. Versions are never reused, not even by another picture made
    // later at the same address, so a picture and its version name its pixels for good.
    uint64_t version() const { return version_; }
    void MarkDirty() {
        dirty_ = true;
        version_ = NewVersion();
    }

    // Writes the texture as PNG; false (and a log line) when it cannot.
    bool SavePng(const std::string& path) const;

    // A copy of part `src` (empty: all) resampled to w by h pixels (area-averaged down, bilinear up);
    // with a window, only that part of the w by h result (a picture reaching past the screen).
    std::shared_ptr<Texture> Resampled(RectInt src, int w, int h, RectInt window = {}) const;
    // The same copy on the card for this renderer, kept for reuse until the pixels change: the
    // software renderer then draws it 1:1, which is much faster than scaling. Only the card keeps
    // its pixels (renderer code only).
    SDL_Texture* ResampledGpuTexture(SDL_Renderer* renderer, RectInt src, int w, int h, RectInt window = {});
    // Whether that copy is ready for this renderer (ResampledGpuTexture would not make it now).
    bool HasResampledGpuTexture(SDL_Renderer* renderer, RectInt src, int w, int h, RectInt window = {}) const;
    // All card copies of resampled pictures together stay within a budget: the copies used least
    // recently go first. The bytes they hold now.
    static size_t ResampledBytes();
    static constexpr size_t kResampledBudgetBytes = size_t{14} << 20;
    // Sets the budget (kResampledBudgetBytes unless set) and returns the one before. A frame drawn
    // only to be read back once can keep to about one screen's worth: the copies it drew first are
    // let go as later ones come, and the picture is the same.
    static size_t SetResampledBudget(size_t bytes);
    static size_t ResampledBudget();
    // A mark of the card copies' use: copies drawn after it are newer than it.
    static uint64_t ResampledUseMark();
    // Lets go of every card copy of a resampled picture not drawn since `mark` (the pictures of a
    // screen that is gone); returns the bytes freed.
    static size_t DropResampledUnusedSince(uint64_t mark);
    // The same for the card copies of pictures at their own size (GpuTexture): those not drawn since
    // `mark` go, and come back from the picture's pixels when drawn again. A picture drawn scaled
    // for a frame while its resampled copy was not made yet leaves such a copy behind.
    static size_t DropCardCopiesUnusedSince(uint64_t mark);
    // The bytes the card copies at the pictures' own size hold now.
    static size_t CardCopyBytes();
    // While off, a resampled copy made anew is drawn and let go at the next ask (or when turned back
    // on) instead of kept: a frame drawn in a window only to be read back resamples the pictures
    // the screen has not resampled yet one at a time, not all of them at once on top of its copies.
    // Copies already made are drawn and kept as always. Returns the setting before.
    static bool SetKeepNewResampledCopies(bool keep);
    // A drawn frame begins (the display says so before each one). A picture resampled anew in the
    // frame that ends lets go of its copies of the same part drawn in the frame before that one but
    // not in it: a picture that grows, shrinks or slides in keeps the copy of its size now, not one
    // of every step.
    static void BeginDrawnFrame();
    // An opaque picture is drawn without blending (faster); set for backgrounds.
    void SetOpaque(bool opaque) {
        opaque_ = opaque;
        dirty_ = true;
    }
    bool Opaque() const { return opaque_; }
    // Whether every pixel of part `src` (empty: all) is fully opaque: a picture drawn there 1:1 or
    // resampled hides whatever lies under it. Asked once per version of the pixels and part (the
    // answer is kept for a few parts).
    bool OpaqueIn(RectInt src) const;

    // Linear filtering when scaled (default) or nearest-pixel.
    void SetSmooth(bool smooth) {
        smooth_ = smooth;
        dirty_ = true;
    }
    bool Smooth() const { return smooth_; }

    SDL_Surface* Surface() const { return surface_; }
    // The card copy for this renderer, uploaded or refreshed as needed (renderer code only).
    SDL_Texture* GpuTexture(SDL_Renderer* renderer);
    // Pixel format of the card copies (an SDL_PIXELFORMAT); matching the screen's keeps the
    // software renderer on its fast blending path.
    static void SetGpuFormat(uint32_t sdlPixelFormat);
    // Makes the renderer forget every card copy (its renderer is being destroyed).
    static void ForgetGpuCopies();

  private:
    Texture(SDL_Surface* surface, std::string name);
    static uint64_t NewVersion();

    SDL_Surface* surface_ = nullptr;
    int w_ = 0;
    int h_ = 0;
    std::string name_;
    SDL_Texture* gpu_ = nullptr;
    SDL_Renderer* gpuOwner_ = nullptr;
    uint64_t gpuEpoch_ = 0;
    bool gpuListed_ = false;  // the card copy is counted by the Runtime's TextureCopies
    bool dirty_ = true;
    bool smooth_ = true;
    bool opaque_ = false;
    uint64_t version_ = NewVersion();
    uint64_t gpuLastUse_ = 0;    // the use mark when the card copy was last asked for
    uint64_t newCopyFrame_ = 0;  // the frame in which the picture last made a resampled copy
    struct ResampledCopy {
        RectInt src;
        int w = 0, h = 0;
        RectInt window;
        size_t bytes = 0;
        uint64_t version = 0;
        uint64_t lastUse = 0;
        uint64_t made = 0;
        SDL_Texture* gpu = nullptr;
        SDL_Renderer* owner = nullptr;
        uint64_t epoch = 0;
    };
    friend class TextureCopies;
    static void DropResampled(ResampledCopy& copy);
    // Lets go of every card copy of the picture (it goes, or its Runtime does).
    void LetGoOfCopies();
    // Lets go of the copy drawn once while new copies are not kept.
    static void DropPassingCopy();
    // Lets go of the card copy at the picture's own size.
    void DropCardCopy();
    // Writes the window of the resampled picture as 8-bit channels at byte offsets `order` (r, g, b, a).
    void ResampleInto(RectInt src, int w, int h, RectInt window, uint8_t* out, int outPitch,
                      const int order[4]) const;
    // The same for one band of rows of the window (ResampleInto splits big pictures into bands).
    void ResampleBand(RectInt src, int w, int h, RectInt window, uint8_t* out, int outPitch,
                      const int order[4]) const;
    // Lets go of the least recently used copies of any picture until `incoming` more bytes fit.
    static void MakeRoomForResampled(TextureCopies* copies, size_t incoming);
    std::vector<ResampledCopy> resampled_;
    struct OpacityAnswer {
        RectInt src;
        uint64_t version = 0;
        bool opaque = false;
    };
    mutable std::vector<OpacityAnswer> opacity_;
};

}  // namespace engine
