#pragma once
// Drawing planned passes with SDL: every pass whole (each into its target, the screen's last), or
// only some areas of the screen again over the last frame still shown there.

#include <vector>

#include "engine/render/FramePlan.h"

struct SDL_Renderer;

namespace engine {

// Draws every pass: pictures into their render textures, the rest onto the screen. Does not present.
void DrawPasses(SDL_Renderer* r, std::vector<Pass>& passes);

// Clears each area and draws again, in order, every quad that reaches into it; the rest of the
// screen keeps what it shows. The passes all draw to the screen. Gives the pixels redrawn.
uint64_t RedrawAreas(SDL_Renderer* r, const std::vector<Pass>& passes, const std::vector<RectInt>& regions);

}  // namespace engine
