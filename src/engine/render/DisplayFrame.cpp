// Drawing one frame on the display: the scene is planned, recorded and compared with the last frame
// drawn; a frame that looks the same is skipped, one that changed in a few places is drawn again
// only there (the software renderer keeps the rest of the picture), any other is drawn whole.

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/io/Log.h"
#include "engine/render/Display.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/PassDrawer.h"

namespace engine {

void Display::RenderFrame() {
    if (!renderer_) return;
    if (!options_.headless) UpdateSize();
    std::vector<Pass>& passes = passes_;
    PlanFrame(passes, w_, h_, ResamplingPictures());
    // The passes keep their room for the next frame, not the pictures they name.
    struct Release {
        std::vector<Pass>& passes;
        ~Release() { ReleasePasses(passes); }
    } release{passes};
    auto frame = std::make_unique<DrawnFrame>(RecordFrame(passes, w_, h_));
    // A frame that would look exactly like the last one is not drawn again (the window keeps
    // showing it), which keeps an idle screen nearly free.
    if (lastFrame_ && frame->fingerprint == lastFrame_->fingerprint && !redrawNeeded_) {
        ++skippedFrames_;
        return;
    }
    std::optional<std::vector<RectInt>> areas;
    if (softwareRenderer_ && options_.partialRedraw && lastFrame_ && !redrawNeeded_)
        areas = PartialRedrawAreas(*lastFrame_, *frame);
    if (areas) {
        lastRedrawnPixels_ = RedrawAreas(renderer_, passes, *areas);
        ++partialFrames_;
        if (verifyPartial_) {
            auto shown = ReadShownFrame();
            DrawPasses(renderer_, passes);
            auto whole = ReadShownFrame();
            if (shown && whole &&
                std::memcmp(shown->Pixels(), whole->Pixels(), static_cast<size_t>(shown->pitch()) * h_) !=
                    0) {
                ++partialMismatches_;
                Log::Warning("A partial frame differed from the whole picture");
            }
        }
    } else {
        DrawPasses(renderer_, passes);
        lastRedrawnPixels_ = static_cast<uint64_t>(w_) * static_cast<uint64_t>(h_);
    }
    SDL_RenderPresent(renderer_);
    lastFrame_ = std::move(frame);
    redrawNeeded_ = false;
    ++drawnFrames_;
}

}  // namespace engine
