/*
 * Makes the offscreen target on first use and keeps it until the renderer or the GPU epoch
 * changes; the replacement starts without the old drawing. ReadPixels gives a blank picture unless
 * Target has succeeded in the current epoch.
 */
#include "engine/render/RenderTexture.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/io/Log.h"

namespace engine {

RenderTexture::RenderTexture(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)) {}

RenderTexture::~RenderTexture() {
    // After an epoch change the handle belongs to a renderer that is gone, so it must not go back
    // to SDL.
    if (target_ && epoch_ == GpuEpoch()) SDL_DestroyTexture(target_);
}

SDL_Texture* RenderTexture::Target(SDL_Renderer* renderer) {
    if (target_ && (owner_ != renderer || epoch_ != GpuEpoch())) {
        if (epoch_ == GpuEpoch()) SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (!target_) {
        target_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w_, h_);
        if (!target_) {
            Log::Error(std::string("Cannot make a render target: ") + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_BLEND);
        owner_ = renderer;
        epoch_ = GpuEpoch();
    }
    return target_;
}

std::shared_ptr<Texture> RenderTexture::ReadPixels() const {
    auto out = Texture::Create(w_, h_, "RenderTexture");
    if (!out || !target_ || epoch_ != GpuEpoch() || !owner_) return out;
    // SDL reads from the current target, so it is switched for the read and put back even when
    // that fails.
    SDL_Texture* previous = SDL_GetRenderTarget(owner_);
    SDL_SetRenderTarget(owner_, target_);
    if (SDL_RenderReadPixels(owner_, nullptr, SDL_PIXELFORMAT_RGBA32, out->Pixels(), out->pitch()) != 0) {
        Log::Error(std::string("Cannot read a render target back: ") + SDL_GetError());
    }
    SDL_SetRenderTarget(owner_, previous);
    out->MarkDirty();
    return out;
}

}  // namespace engine
