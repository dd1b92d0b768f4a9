#include "engine/render/KeptBackdrop.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/render/FrameDiff.h"
#include "engine/render/ScreenAreas.h"

namespace engine {

KeptBackdrop::~KeptBackdrop() {
    DropPicture();
}

void KeptBackdrop::DropPicture() {
    // A renderer that went away took its textures with it (the epoch changes first).
    if (picture_ && epoch_ == GpuEpoch()) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
    owner_ = nullptr;
    std::fill(held_.begin(), held_.end(), 0);
}

void KeptBackdrop::Release() {
    DropPicture();
    quads_ = 0;
    hashes_.clear();
    held_.clear();
    tilesX_ = tilesY_ = 0;
}

void KeptBackdrop::Forget() {
    quads_ = 0;
    hashes_.clear();
    std::fill(held_.begin(), held_.end(), 0);
}

void KeptBackdrop::Keep(const DrawnFrame& now, size_t quads) {
    // A kept picture of the same size is reused: only what it holds changes.
    if (picture_ && (now.w != w_ || now.h != h_)) DropPicture();
    quads_ = quads;
    hashes_.assign(now.hashes.begin(), now.hashes.begin() + static_cast<std::ptrdiff_t>(quads));
    structure_ = now.structure;
    w_ = now.w;
    h_ = now.h;
    tilesX_ = (w_ + kTile - 1) / kTile;
    tilesY_ = (h_ + kTile - 1) / kTile;
    held_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 0);
}

void KeptBackdrop::Observe(const DrawnFrame& now, const DrawnFrame* before) {
    // Only frames drawn straight to the screen, whose first pass clears it, are drawn in parts.
    const bool partial = now.partialPossible;
    if (quads_ &&
        !(partial && now.structure == structure_ && now.w == w_ && now.h == h_ &&
          now.hashes.size() >= quads_ && std::equal(hashes_.begin(), hashes_.end(), now.hashes.begin())))
        Forget();
    idleFrames_ = picture_ && !quads_ ? idleFrames_ + 1 : 0;
    if (idleFrames_ > kSettleFrames) DropPicture();
    // The leading quads this frame shares with the last one.
    size_t same = 0;
    if (partial && before && before->structure == now.structure && before->w == now.w && before->h == now.h) {
        const size_t n = std::min(before->hashes.size(), now.hashes.size());
        while (same < n && now.hashes[same] == before->hashes[same]) ++same;
    }
    // The leading quads that stayed the same over each of the last kSettleFrames frames are kept
    // (again at once after a change let the picture go, with those before the change); a longer
    // run of them replaces the kept one only after as many frames, so composing never piles up.
    recent_[seen_++ % recent_.size()] = same;
    ++sinceKept_;
    if (seen_ < recent_.size()) return;
    const size_t steady = *std::min_element(recent_.begin(), recent_.end());
    if (steady >= kMinQuads && steady > quads_ && (quads_ == 0 || sinceKept_ >= recent_.size())) {
        Keep(now, steady);
        sinceKept_ = 0;
    }
}

SDL_Texture* KeptBackdrop::Picture(SDL_Renderer* renderer) {
    if (!quads_ || !renderer) return nullptr;
    if (picture_ && (owner_ != renderer || epoch_ != GpuEpoch())) DropPicture();
    if (!picture_) {
        picture_ = SDL_CreateTexture(renderer, format_, SDL_TEXTUREACCESS_TARGET, w_, h_);
        if (!picture_) {
            Release();
            return nullptr;
        }
        // Copied onto the screen as it is.
        SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
        owner_ = renderer;
        epoch_ = GpuEpoch();
        std::fill(held_.begin(), held_.end(), 0);
    }
    return picture_;
}

void KeptBackdrop::TakeMissing(const RectInt& area, std::vector<RectInt>& out) {
    const RectInt a = areas::Intersect(area, {0, 0, w_, h_});
    if (!quads_ || a.Empty()) return;
    const int tx0 = a.x / kTile, tx1 = (a.x + a.w - 1) / kTile;
    const int ty0 = a.y / kTile, ty1 = (a.y + a.h - 1) / kTile;
    auto held = [&](int tx, int ty) -> uint8_t& {
        return held_[static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx)];
    };
    auto tiles = [&](int x0, int y0, int x1, int y1) {
        for (int ty = y0; ty <= y1; ++ty)
            for (int tx = x0; tx <= x1; ++tx) held(tx, ty) = 1;
        tilesComposed_ += static_cast<uint64_t>((x1 - x0 + 1) * (y1 - y0 + 1));
        out.push_back(areas::Intersect({x0 * kTile, y0 * kTile, (x1 - x0 + 1) * kTile, (y1 - y0 + 1) * kTile},
                                       {0, 0, w_, h_}));
    };
    bool noneHeld = true;
    for (int ty = ty0; ty <= ty1 && noneHeld; ++ty)
        for (int tx = tx0; tx <= tx1 && noneHeld; ++tx) noneHeld = !held(tx, ty);
    if (noneHeld) {
        tiles(tx0, ty0, tx1, ty1);
        return;
    }
    // Row by row, each run of tiles not held yet.
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1;) {
            if (held(tx, ty)) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end + 1 <= tx1 && !held(end + 1, ty)) ++end;
            tiles(tx, ty, end, ty);
            tx = end + 1;
        }
}

size_t KeptBackdrop::Bytes() const {
    if (!picture_) return 0;
    return static_cast<size_t>(w_) * static_cast<size_t>(h_) * SDL_BYTESPERPIXEL(format_);
}

}  // namespace engine
