#pragma once
// Planning a frame from the scene: which pictures are drawn (one a camera, then the overlays), what
// each clears to, its quads in drawing order and where each quad lands. Planning draws nothing; it
// lays the canvases out for the size they are drawn at and leaves the screen's size as it was.

#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/QuadPlacement.h"

namespace engine {

class RenderTexture;

// One camera's picture (or the overlays): what to clear to and the quads in drawing order.
struct Pass {
    RenderTexture* target = nullptr;  // null: the screen
    bool clear = false;
    Color clearColor;
    int w = 0, h = 0;
    UiDrawList list;
    std::vector<std::pair<size_t, size_t>> spans;  // quads to draw, in order
    std::vector<Placement> placed;                 // where each quad of the list lands
    std::vector<uint64_t> hashes;                  // each quad's QuadHash, made with its placement

    // What each quad of the last placing was placed and hashed from (PlaceQuads): a quad the
    // same as the one at its place last frame takes its placement and hash again (during play
    // nearly every quad is). Kept from frame to frame; names no picture it would keep alive.
    struct PlacedFrom {
        const Texture* texture = nullptr;
        uint64_t version = 0;
        int texW = 0, texH = 0;
        RectInt src;
        float cx = 0, cy = 0, w = 0, h = 0, angleDeg = 0;
        Color color;
        RectInt clip;
        uint8_t flags = 0;  // flips, steady size, clipped
        bool operator==(const PlacedFrom&) const = default;
    };
    std::vector<PlacedFrom> placedFrom;
    int placedW = -1, placedH = -1;
    bool placedResampling = false;
};

// The passes of the loaded scenes' next frame on a screen of this size: cameras drawing into
// pictures first, then the screen's cameras by depth, then the overlays. `resampling` as for
// PlaceQuad.
std::vector<Pass> PlanFrame(int screenW, int screenH, bool resampling);
// The same into `passes`, whose lists keep their room from the last frame (the display plans into
// the same passes every frame, so a frame allocates nothing once they have grown).
void PlanFrame(std::vector<Pass>& passes, int screenW, int screenH, bool resampling);
// Lets go of what the passes hold (their quads' pictures) and keeps their room.
void ReleasePasses(std::vector<Pass>& passes);

// Places every quad of the pass once, for recording and drawing alike.
void PlaceQuads(Pass& pass, bool resampling);

}  // namespace engine
