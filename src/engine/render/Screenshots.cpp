// Reading frames back from the display: the picture shown as it stands, the current frame drawn
// again for a capture, and screenshots written as PNG.

#include <SDL2/SDL.h>

#include "engine/io/Log.h"
#include "engine/render/Display.h"
#include "engine/render/FramePlan.h"
#include "engine/render/PassDrawer.h"

namespace engine {

std::shared_ptr<Texture> Display::ReadShownFrame() const {
    if (!renderer_) return nullptr;
    auto out = Texture::Create(w_, h_, "shown");
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->Pixels(), out->pitch()) != 0) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    // The frame is opaque.
    uint8_t* px = out->Pixels();
    for (int y = 0; y < out->height(); ++y)
        for (int x = 0; x < out->width(); ++x) px[y * out->pitch() + x * 4 + 3] = 255;
    out->MarkDirty();
    return out;
}

std::shared_ptr<Texture> Display::CaptureFrame() const {
    if (!renderer_) return nullptr;
    // Draw the scene again without presenting, so the picture is the current frame whatever the
    // renderer keeps after a present.
    std::vector<Pass> passes = PlanFrame(w_, h_, ResamplingPictures());
    DrawPasses(renderer_, passes);
    redrawNeeded_ = true;
    auto out = ReadShownFrame();
    if (out) out->SetName("screenshot");
    return out;
}

bool Display::SaveScreenshot(const std::string& path) const {
    auto frame = CaptureFrame();
    return frame && frame->SavePng(path);
}

}  // namespace engine
