// Drawing one frame on the display: the scene is planned, recorded and compared with the last frame
// drawn; a frame that looks the same is skipped, one that changed in a few places is drawn again
// only there (the software renderer keeps the rest of the picture), any other is drawn whole.

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/render/Display.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/PassDrawer.h"

namespace engine {

void Display::RenderFrame() {
    if (!renderer_) return;
    ++framesAsked_;
    if (!options_.headless) UpdateSize();
    std::vector<Pass>& passes = passes_;
    PlanFrame(passes, w_, h_, ResamplingPictures());
    // The passes keep their room for the next frame, not the pictures they name.
    struct Release {
        std::vector<Pass>& passes;
        ~Release() { ReleasePasses(passes); }
    } release{passes};
    // Recorded into the spare record, which becomes the last frame's once drawn (two records are
    // used in turn, so a frame allocates none).
    if (!spareFrame_) spareFrame_ = std::make_unique<DrawnFrame>();
    DrawnFrame& frame = *spareFrame_;
    RecordFrame(passes, w_, h_, frame);
    // A frame that would look exactly like the last one is not drawn again (the window keeps
    // showing it), which keeps an idle screen nearly free.
    if (lastFrame_ && frame.fingerprint == lastFrame_->fingerprint && !redrawNeeded_) {
        ++skippedFrames_;
        return;
    }
    std::optional<std::vector<RectInt>> areas;
    // A window opening over the screen: only what it draws over the picture shown (and the places
    // that changed under it).
    std::optional<OverlayRedraw> over;
    if (softwareRenderer_ && options_.partialRedraw && lastFrame_ && !redrawNeeded_) {
        areas = PartialRedrawAreas(*lastFrame_, frame);
        if (!areas) over = OverlayRedrawAreas(*lastFrame_, frame);
    }
    if (HoldForPictures(areas ? &*areas : over ? &over->areas : nullptr, over ? over->firstOver : SIZE_MAX)) {
        ++heldFrames_;
        return;
    }
    KeptBackdrop* kept = KeepBackdrop(frame);
    // A window spreads the resampling of many new pictures over a few frames (headless frames, read
    // back by tests and screenshots, and a window's whose time is unlimited, always draw every
    // picture resampled).
    ResampleBudget budget;
    ResampleBudget* spread = options_.headless || unlimitedFrameTime_ ? nullptr : &budget;
    if (areas || over) {
        lastRedrawnPixels_ = areas ? RedrawAreas(renderer_, passes, *areas, spread, nullptr, kept)
                                   : DrawOver(renderer_, passes, over->areas, over->firstOver, spread);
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
        DrawPasses(renderer_, passes, spread);
        lastRedrawnPixels_ = static_cast<uint64_t>(w_) * static_cast<uint64_t>(h_);
    }
    Present(areas && !verifyPartial_ ? &*areas : nullptr);
    std::swap(lastFrame_, spareFrame_);
    // Pictures drawn scaled in place of their resampled copies are drawn properly next frame.
    redrawNeeded_ = budget.deferred;
    ++drawnFrames_;
}

size_t Display::LastFrameQuads() const {
    return lastFrame_ ? lastFrame_->hashes.size() : 0;
}

bool Display::HoldForPictures(const std::vector<RectInt>* areas, size_t firstOver) {
    // Headless frames (and a window's whose time is unlimited) are read back at once and draw every
    // picture resampled anyway; a window with nothing on it yet shows its first picture as soon as it can,
    // and so does one whose size changed (the picture shown no longer fits it).
    if (options_.headless || unlimitedFrameTime_ || !softwareRenderer_ || !window_ || !lastFrame_ ||
        framesAsked_ < holdAgainFrom_ || lastFrame_->w != w_ || lastFrame_->h != h_) {
        heldInARow_ = 0;
        return false;
    }
    const double began = runtime_ ? runtime_->FrameBegan_sec() : RealClock::Seconds();
    bool made = false;
    // The first frame of a wait that building the screen has nearly used up only holds: the
    // next one, with its whole time, makes the first picture. Later ones always make one.
    constexpr double kFrame_sec = 1.0 / 60.0;
    const double firstBy = heldInARow_ == 0 ? began + kFrame_sec : std::numeric_limits<double>::infinity();
    const bool ready =
        PrepareResampled(renderer_, passes_, areas, firstOver, began + preparingTime_sec_, firstBy, &made);
    // Pictures made late in the frame: the drawing waits for the next one, which has its whole time.
    const bool hold = !ready || (made && RealClock::Seconds() > began + 0.8 * preparingTime_sec_);
    if (!hold || heldInARow_ >= kMaxHeldFrames) {
        if (!ready) holdAgainFrom_ = framesAsked_ + 60;
        heldInARow_ = 0;
        return false;
    }
    ++heldInARow_;
    return true;
}

KeptBackdrop* Display::KeepBackdrop(const DrawnFrame& frame) {
    // Only a display drawing every frame redraws the same still quads again and again; one drawn
    // now and then (headless captures) keeps no picture.
    if (!softwareRenderer_ || !options_.partialRedraw || !options_.keepBackdrop || !options_.drawEveryFrame ||
        !window_) {
        backdrop_.reset();
        return nullptr;
    }
    // The picture blends exactly as the screen does only in the screen's own format.
    const uint32_t format = SDL_GetWindowPixelFormat(window_);
    if (format == SDL_PIXELFORMAT_UNKNOWN) return nullptr;
    if (!backdrop_ || backdrop_->pixelFormat() != format) backdrop_ = std::make_unique<KeptBackdrop>(format);
    backdrop_->Observe(frame, redrawNeeded_ ? nullptr : lastFrame_.get());
    if (drawnFrames_ < backdropRestUntil_) return nullptr;
    return backdrop_->Quads() ? backdrop_.get() : nullptr;
}

void Display::Present(const std::vector<RectInt>* areas) {
    // The software renderer draws into the window's own surface: after a partial frame only the
    // redrawn rectangles travel to the window (the rest of it already shows the right pixels).
    if (areas && softwareRenderer_ && window_ && !options_.headless) {
        std::vector<SDL_Rect>& rects = presentRects_;
        rects.clear();
        for (const RectInt& a : *areas)
            if (!a.Empty()) rects.push_back({a.x, a.y, a.w, a.h});
        SDL_RenderFlush(renderer_);
        if (rects.empty() ||
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0)
            return;
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
