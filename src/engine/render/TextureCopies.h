#pragma once
// The card copies of the pictures, counted together: which pictures hold copies at their own size
// and resampled ones, the bytes those take and the budget they keep to, the marks that tell which
// copies a frame drew, and the pixel format they are made in. One of the Runtime's subsystems
// (core/Subsystems.h): made when a picture is first drawn, and at the Runtime's end every copy is
// let go, so a picture that outlives it (art kept in a static) holds none. Drawing thread only.
// Without a Runtime a picture is still drawn, but no copy of it is kept.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include <SDL2/SDL_pixels.h>

#include "engine/core/Subsystems.h"
#include "engine/render/Texture.h"

struct SDL_Texture;

namespace engine {

class TextureCopies : public Subsystem {
  public:
    // The current Runtime's (made on first use), or null without one.
    static TextureCopies* Current();
    // The current Runtime's if made, else null: what is counted needs nothing made.
    static TextureCopies* Find();

    void Shutdown() override;

    std::unordered_set<Texture*> withResampled;  // pictures holding resampled copies
    std::unordered_set<Texture*> withCardCopy;   // pictures holding a copy at their own size
    std::vector<Texture*> madeThisFrame;         // pictures that made a resampled copy this frame
    size_t resampledBytes = 0;
    size_t cardCopyBytes = 0;
    size_t resampledBudget = Texture::kResampledBudgetBytes;
    // Every use of a card copy takes the next mark, so a mark tells which copies were drawn after it.
    uint64_t use = 0;
    // The marks at which the drawn frame now and the one before it began (0: no frame told yet).
    uint64_t frameStart = 0;
    uint64_t lastFrameStart = 0;
    // Whether copies made anew are kept, and the one made to be drawn once while they are not.
    bool keepNew = true;
    struct Passing {
        const Texture* owner = nullptr;
        SDL_Texture* gpu = nullptr;
        uint64_t epoch = 0;
    } passing;
    uint32_t gpuFormat = SDL_PIXELFORMAT_RGBA32;
};

}  // namespace engine
