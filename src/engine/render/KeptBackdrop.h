#pragma once
// A kept picture of what a frame's first quads draw once they have stood still for a while (a
// playing screen's sky, glows, frames and glass under the pieces that move). A partial frame copies
// its areas from it and draws only the quads after those again. The picture is made in the screen's
// own pixel format, composed tile by tile where redrawn areas first need it, and let go as soon as
// one of its quads changes (or the screen's size or the frame's passes do).
//
//   KeptBackdrop kept(format);
//   kept.Observe(frame, &lastFrame);                  // every drawn frame
//   RedrawAreas(r, passes, areas, budget, nullptr, &kept);

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct DrawnFrame;

class KeptBackdrop {
  public:
    // Drawn frames the leading quads must stay the same for before they are kept.
    static constexpr int kSettleFrames = 30;
    // Fewer leading quads than this are not worth a picture of their own.
    static constexpr size_t kMinQuads = 2;
    // The picture is composed in squares of this many pixels.
    static constexpr int kTile = 32;

    // `pixelFormat`: the screen's (an SDL_PIXELFORMAT); the kept picture must blend exactly as the
    // screen does.
    explicit KeptBackdrop(uint32_t pixelFormat) : format_(pixelFormat) {}
    ~KeptBackdrop();
    KeptBackdrop(const KeptBackdrop&) = delete;
    KeptBackdrop& operator=(const KeptBackdrop&) = delete;

    uint32_t pixelFormat() const { return format_; }

    // After recording each drawn frame (with the frame drawn before it, if any): lets the picture go
    // when this frame's leading quads are not the kept ones, and keeps the leading quads that have
    // stayed the same over each of the last kSettleFrames frames.
    void Observe(const DrawnFrame& now, const DrawnFrame* before);
    // How many of the frame's first visible quads (in drawing order) the picture holds; 0: none.
    size_t Quads() const { return quads_; }
    // The kept picture for this renderer, made (empty) on first use; null when none is kept or it
    // cannot be made.
    SDL_Texture* Picture(SDL_Renderer* renderer);
    // Adds to `out` the parts of `area` the picture does not hold yet, in a few rectangles of whole
    // tiles (within the screen), and counts them as held: the caller composes them now.
    void TakeMissing(const RectInt& area, std::vector<RectInt>& out);
    // Lets go of the picture and what it holds.
    void Release();
    // Lets go of what the picture holds; the picture itself stays for the next quads kept while
    // the screen keeps its size (made again, it would cost a screen's worth of memory each time a
    // still quad changes), and goes after kSettleFrames frames with nothing kept.
    void Forget();

    // The bytes of the picture now held (0 when none is).
    size_t Bytes() const;
    // Partial frames drawn over the picture, and tiles composed into it, so far.
    uint64_t FramesUsed() const { return framesUsed_; }
    void NoteUse() { ++framesUsed_; }
    uint64_t TilesComposed() const { return tilesComposed_; }

  private:
    void Keep(const DrawnFrame& now, size_t quads);
    void DropPicture();

    uint32_t format_;
    // What the picture holds: the first quads_ of a frame of this structure and size.
    size_t quads_ = 0;
    std::vector<uint64_t> hashes_;
    uint64_t structure_ = 0;
    int w_ = 0, h_ = 0;
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<uint8_t> held_;  // per tile, row by row: composed into the picture
    SDL_Texture* picture_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    uint64_t epoch_ = 0;
    // How many leading quads each of the last frames shared with the one before it.
    std::array<size_t, kSettleFrames> recent_{};
    int idleFrames_ = 0;  // frames observed with a picture but nothing kept in it
    size_t seen_ = 0;
    size_t sinceKept_ = 0;
    uint64_t framesUsed_ = 0;
    uint64_t tilesComposed_ = 0;
};

}  // namespace engine
