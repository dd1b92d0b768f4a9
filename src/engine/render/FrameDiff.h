#pragma once
// What changed between two frames, without drawing anything. A frame is recorded as how its passes
// begin and the hash and box of each visible quad in drawing order; comparing two records gives
// the screen areas to draw again (or none: the frame looks exactly like the last one).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/FramePlan.h"

namespace engine {

// What one drawn frame put on the screen: how its passes begin, and its visible quads in order.
struct DrawnFrame {
    uint64_t structure = 0;
    int w = 0, h = 0;
    bool partialPossible = false;   // every pass draws to the screen and the first one clears it
    bool clearsAfterFirst = false;  // a pass after the first clears the screen again
    uint64_t fingerprint = 0;       // equal fingerprints draw equal pictures
    std::vector<uint64_t> hashes;
    std::vector<RectInt> boxes;
    std::vector<bool> exact;
    std::vector<RectInt> covers;  // where each quad hides what is under it (Placement::cover)
};

// Everything that decides a quad's pixels.
uint64_t QuadHash(const ScreenQuad& q, const UiDrawList& list);

// The record of the planned (and placed) passes on a screen of w by h pixels.
DrawnFrame RecordFrame(const std::vector<Pass>& passes, int w, int h);
// The same into `into`, whose lists keep their room (the display records into the same two frames).
void RecordFrame(const std::vector<Pass>& passes, int w, int h, DrawnFrame& into);

// The screen areas where `now` differs from `before`. A quad found in both frames, in the same
// order relative to the other such quads, leaves its pixels as they were; every other quad, gone or
// new, marks its box, less what such a kept quad drawn after it hides (a window's opaque panel
// over a column that pulses under it). Empty when nothing changed.
std::vector<RectInt> ChangedAreas(const DrawnFrame& before, const DrawnFrame& now);

// Few rectangles covering the areas: overlapping or nearby ones merge, then the closest pairs
// until at most `maxCount` remain.
std::vector<RectInt> MergeAreas(std::vector<RectInt> rects, size_t maxCount);

// A scaled or rotated picture is redrawn whole: drawing only part of it could sample its pixels
// slightly differently from the rest still on screen.
RectInt GrowOverInexact(RectInt area, const DrawnFrame& now);

// The areas to draw again to turn the picture of `before` into that of `now`, or nothing when the
// whole picture is as cheap or only a whole redraw gives it (a different structure or size, a
// picture drawn into a texture, too many or too large changes).
std::optional<std::vector<RectInt>> PartialRedrawAreas(const DrawnFrame& before, const DrawnFrame& now);

// A frame that draws new quads over most of the screen on top of the last frame's picture (a
// window opening with its dim backdrop over the screen): the picture is the last one with `areas`
// drawn again from the frame's quads before `firstOver` (only where the quads under the new ones
// changed), then the frame's quads from `firstOver` on (in drawing order, counting visible quads)
// drawn over the whole of it.
struct OverlayRedraw {
    std::vector<RectInt> areas;
    size_t firstOver = 0;
};
// Nothing when no such quads stand on top, or when the areas under them are most of the screen.
std::optional<OverlayRedraw> OverlayRedrawAreas(const DrawnFrame& before, const DrawnFrame& now);

}  // namespace engine
