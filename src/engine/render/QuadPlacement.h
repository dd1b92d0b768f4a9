#pragma once
// Where one quad of a draw list lands on the screen: the pixels it may touch (clipped to the
// screen and to its clip rectangle) and how it is copied. Each quad is placed once a frame; the
// drawing, the frame's record and every redrawn area use that placement.

#include "engine/render/DrawList.h"

namespace engine {

struct Placement {
    bool visible = false;
    bool rotated = false;
    bool plainRect = false;  // an untextured, unrotated rectangle
    bool exact = false;      // its pixels do not depend on what part of it is drawn (1:1 copies, fills)
    bool resample = false;   // drawn from a copy resampled to its size on screen
    RectInt src;             // texture pixels
    int x0 = 0, y0 = 0, iw = 0, ih = 0;
    RectInt box;  // every screen pixel it may touch, clipped
    // The screen pixels it paints over whatever lay there (its picture opaque there, upright,
    // unfaded, 1:1 or from its resampled copy; a plain rectangle's whole pixels), clipped; empty
    // when none: what changes under it does not show.
    RectInt cover;
};

// `resampling`: scaled pictures of a steady size may be drawn from a copy resampled once (the
// software renderer, whose own scaling is slow and coarse).
Placement PlaceQuad(const ScreenQuad& q, const UiDrawList& list, int screenW, int screenH, bool resampling);

}  // namespace engine
