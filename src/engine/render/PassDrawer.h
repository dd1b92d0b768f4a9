#pragma once
// Drawing planned passes with SDL: every pass whole (each into its target, the screen's last), or
// only some areas of the screen again over the last frame still shown there.

#include <vector>

#include "engine/render/FramePlan.h"
#include "engine/render/KeptBackdrop.h"

struct SDL_Renderer;

namespace engine {

// How long a frame may spend resampling pictures to their drawn size. A screen that opens with
// many new pictures would otherwise resample them all in its first frame; past the budget the rest
// are drawn scaled by SDL for that frame (`deferred`), and the frame after draws them resampled.
struct ResampleBudget {
    double seconds = 0.004;
    bool deferred = false;
};

// Before a frame is drawn: makes the resampled copies its drawing would look for and not find, one
// after another until the steady clock passes `deadline_sec`, and at least one (so frames always
// get on) unless it would likely end past `firstBy_sec`. With `regions`, only for the quads drawn into them
// and for every quad from the `firstOver`-th visible one on (as RedrawAreas and DrawOver draw); without, for
// every pass whole. True when no copy is missing any more: the frame then draws without a picture scaled by
// SDL; true at once, making none, when the frame's copies together would not fit the copies' budget (they
// would push each other out). `made` tells whether it made any.
bool PrepareResampled(SDL_Renderer* r, const std::vector<Pass>& passes, const std::vector<RectInt>* regions,
                      size_t firstOver, double deadline_sec, double firstBy_sec, bool* made = nullptr);

// Draws every pass: pictures into their render textures, the rest onto the screen. Does not present.
void DrawPasses(SDL_Renderer* r, std::vector<Pass>& passes, ResampleBudget* budget = nullptr);

// Clears each area and draws again, in order, every quad that reaches into it; the rest of the
// screen keeps what it shows. An area that an opaque picture covers whole starts at the last such
// picture: nothing drawn before it would show. The passes all draw to the screen. Gives the pixels
// redrawn; with `quadsDrawn`, adds to it the quads drawn into the areas (each once an area).
// With a kept picture of the frame's first quads (`kept`, in the screen's pixel format), an area
// that would start before its end starts from a copy of it instead; what the areas need of it and
// it does not hold yet is composed first.
uint64_t RedrawAreas(SDL_Renderer* r, const std::vector<Pass>& passes, const std::vector<RectInt>& regions,
                     ResampleBudget* budget = nullptr, uint64_t* quadsDrawn = nullptr,
                     KeptBackdrop* kept = nullptr);

// Draws the areas again from the visible quads before the `firstOver`-th (in drawing order over all
// the passes), then the quads from it on over the whole screen, without clearing it: what the last
// frame left on screen becomes this frame when only those areas changed under the quads drawn
// over. The passes all draw to the screen and only the first clears it. Gives the pixels drawn.
uint64_t DrawOver(SDL_Renderer* r, std::vector<Pass>& passes, const std::vector<RectInt>& regions,
                  size_t firstOver, ResampleBudget* budget = nullptr);

}  // namespace engine
