#include "engine/render/Display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/AppIdentity.h"
#include "engine/io/Log.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowEvents.h"

namespace engine {
namespace {

Display* g_display = nullptr;

bool UsesSoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* text = getString(0x1F01);  // GL_RENDERER
    if (!text) return false;
    const std::string gl(reinterpret_cast<const char*>(text));
    return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
           gl.find("SwiftShader") != std::string::npos;
}

// Whether an OpenGL here could only run on the processor, told without loading one: no GPU render
// node, or Mesa told to rasterise in software. (Loading GL to ask costs LLVM and a pool of
// threads that stay behind.)
bool GlWouldRunInSoftware() {
    if constexpr (platform::kBrowser) return false;  // the page's WebGL: the browser decides
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::string(soft) != "0")
        return true;
    if (const char* driver = std::getenv("GALLIUM_DRIVER")) {
        const std::string d = driver;
        if (d == "llvmpipe" || d == "softpipe" || d == "swr") return true;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return true;
}

}  // namespace

Display::Display() = default;

Display::~Display() {
    Close();
}

Display* Display::Current() {
    return g_display;
}

DisplayOptions Display::OptionsFor(bool headless, std::string title) {
    DisplayOptions o;
    o.headless = headless;
    o.title = std::move(title);
    if (o.headless) {
        o.width = Screen::kReferenceWidth;
        o.height = Screen::kReferenceHeight;
        o.vsync = false;
        o.drawEveryFrame = false;
    }
    return o;
}

bool Display::Open(Runtime& runtime, const DisplayOptions& options) {
    Close();
    options_ = options;
    if (options_.headless) {
        // The offscreen driver needs no display; its window is a plain surface.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Plain memory frames: no GL library is probed for the window's surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video: ") + SDL_GetError());
        return false;
    }
    ownsVideo_ = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options_.headless)
        flags |= SDL_WINDOW_RESIZABLE;
    else
        flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        Close();
        return false;
    }
    // A renderer the player named (SDL_RENDER_DRIVER) is used as asked, even one that draws on the
    // processor; otherwise OpenGL only where a graphics card runs it.
    const char* askedFor = options_.headless ? nullptr : SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool asked = askedFor && *askedFor && std::string(askedFor) != "software";
    std::string why;
    if (!options_.headless) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (!asked && GlWouldRunInSoftware()) {
            // A GL rasterised on the processor costs far more than SDL's own software drawing.
            why = " (no graphics card for OpenGL here)";
        } else {
            renderer_ = SDL_CreateRenderer(
                window_, -1, SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
            if (!renderer_ && asked)
                why = std::string(" (") + askedFor + " could not start: " + SDL_GetError() + ")";
        }
    }
    if (renderer_ && !asked && UsesSoftwareGl(renderer_)) {
        why = " (OpenGL runs in software here)";
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        // The probe made the window a GL one: a new window without GL lets SDL unload the library
        // (and the driver's threads go with its context).
        SDL_DestroyWindow(window_);
        SDL_GL_UnloadLibrary();
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, flags);
        if (!window_) {
            Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
            Close();
            return false;
        }
    }
    if (!renderer_) {
        // Present the software picture straight to the window, not through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        Log::Error(std::string("Cannot make a renderer: ") + SDL_GetError());
        Close();
        return false;
    }
    if (!options_.headless) {
        SDL_RendererInfo used;
        const std::string name =
            SDL_GetRendererInfo(renderer_, &used) == 0 && used.name ? used.name : "unknown";
        Log::Info("Drawing with SDL's " + name + " renderer" + why + ".");
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    // Pictures in the screen's own channel order blend fastest.
    Texture::SetGpuFormat(SDL_PIXELFORMAT_ARGB8888);
    g_display = this;
    UpdateSize();
    runtime_ = &runtime;
    if (const WindowInput& input = CurrentWindowInput(); input.attach) {
        input.attach(&Display::PumpCurrent);
    } else {
        // Nobody takes input in this program: the window's own events are still seen to.
        pumpSubscription_ = runtime.inputPhase.Subscribe([] { Display::PumpCurrent(); });
    }
    if (const char* logPath = AppEnv("FRAME_LOG"); logPath && *logPath) {
        frameLog_.reset(std::fopen(logPath, "w"));
        if (frameLog_) {
            runtime.SetFrameTiming(true);
            std::fputs("# began_s logic_ms draw_ms kind pixels scene\n", frameLog_.get());
        } else {
            Log::Warning(std::string("Cannot write the frame log ") + logPath);
        }
    }
    // A window times its frames' logic, to draw after a long one in the next frame instead.
    if (!options_.headless) runtime.SetFrameTiming(true);
    renderSubscription_ = runtime.renderPhase.Subscribe([this] {
        bool draw = options_.drawEveryFrame || frameRequested_;
        frameRequested_ = false;
        if (draw && DrawNextFrameInstead()) draw = false;
        if (!frameLog_) {
            DrawFrameOfPhase(draw);
            return;
        }
        const double began = runtime_->FrameBegan_sec();
        const double drawFrom = RealClock::Seconds();
        const uint64_t drawn = drawnFrames_, partial = partialFrames_, held = heldFrames_;
        DrawFrameOfPhase(draw);
        const double drawTo = RealClock::Seconds();
        const char* kind = !draw                       ? "none"
                           : heldFrames_ != held       ? "held"
                           : drawnFrames_ == drawn     ? "same"
                           : partialFrames_ != partial ? "partial"
                                                       : "whole";
        const Scene* scene = runtime_->Scenes().ActiveScene();
        std::fprintf(frameLog_.get(), "%.6f %.3f %.3f %s %llu %s\n", began, (drawFrom - began) * 1000.0,
                     (drawTo - drawFrom) * 1000.0, kind,
                     static_cast<unsigned long long>(drawnFrames_ == drawn ? 0 : lastRedrawnPixels_),
                     scene ? scene->name().c_str() : "-");
    });
    return true;
}

void Display::DrawFrameOfPhase(bool draw) {
    if (!draw) return;
    Texture::BeginDrawnFrame();
    const uint64_t mark = Texture::ResampledUseMark();
    const uint64_t drawn = drawnFrames_, partial = partialFrames_;
    RenderFrame();
    if (drawnFrames_ == drawn || partialFrames_ != partial || !runtime_) return;
    // A whole frame drew every picture on the screen: the card copies of pictures it did not draw
    // (a window that closed, a screen that is gone, a picture drawn scaled for a frame before its
    // resampled copy was made) belong to nothing shown, and go.
    Texture::DropResampledUnusedSince(mark);
    Texture::DropCardCopiesUnusedSince(mark);
    // So does a kept picture of still layers that holds none now (a screen or window changed): it
    // is made again once the new screen's still layers settle, not held beside its new pictures.
    if (backdrop_ && !backdrop_->Quads()) backdrop_->Release();
    const Scene* scene = runtime_->Scenes().ActiveScene();
    if (scene == drawnScene_) return;
    drawnScene_ = scene;
    // A new screen: the memory the screens before it and its building held goes back to the system.
    platform::ReturnFreeMemory();
}

bool Display::DrawNextFrameInstead() {
    // A frame whose logic built a screen (a scene, a window) and its drawing together would run
    // past a frame's time: the window shows the last picture one frame longer and the next frame
    // draws, so neither frame is late. Never twice in a row.
    if (options_.headless || unlimitedFrameTime_ || !runtime_ || drawDeferred_) {
        drawDeferred_ = false;
        return false;
    }
    const double now = RealClock::Seconds();
    constexpr double kLongLogic_sec = 0.006;
    if (now - runtime_->FrameBegan_sec() < kLongLogic_sec) return false;
    drawDeferred_ = true;
    return true;
}

void Display::Close() {
    if (window_) WaitForScreenshots();
    if (runtime_ && Runtime::Current() == runtime_) {
        runtime_->renderPhase.Unsubscribe(renderSubscription_);
        if (pumpSubscription_) runtime_->inputPhase.Unsubscribe(pumpSubscription_);
    }
    pumpSubscription_ = 0;
    if ((frameLog_ || !options_.headless) && runtime_) runtime_->SetFrameTiming(false);
    frameLog_.reset();
    runtime_ = nullptr;
    if (g_display == this) {
        g_display = nullptr;
        if (const WindowInput& input = CurrentWindowInput(); input.detach) input.detach();
    }
    if (renderer_) {
        Texture::ForgetGpuCopies();
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    lastFrame_.reset();
    redrawNeeded_ = true;
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
    }
}

void Display::UpdateSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return;
    if (w != w_ || h != h_) redrawNeeded_ = true;
    w_ = w;
    h_ = h;
    Screen::SetSize(w, h);
}

void Display::Resize(int w, int h) {
    if (!window_) return;
    SDL_SetWindowSize(window_, std::max(1, w), std::max(1, h));
    // The software renderer draws into the window's surface: make it follow the new size.
    if (options_.headless) RenewSoftwareRenderer();
    UpdateSize();
}

void Display::RenewSoftwareRenderer() {
    SDL_Renderer* old = renderer_;
    SDL_GetWindowSurface(window_);
    Texture::ForgetGpuCopies();
    SDL_DestroyRenderer(old);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    softwareRenderer_ = true;
}

void Display::PumpCurrent() {
    if (g_display) g_display->Pump();
}

void Display::Pump() {
    if (!window_) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(w_) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(h_) / wh : 1.0f;
    const WindowInput& input = CurrentWindowInput();
    auto pointer = [&](WindowPointer action, Vector2 at) {
        if (input.pointer) input.pointer(action, at);
    };
    auto key = [&](int32_t code, bool down) {
        if (input.key) input.key(code, down);
    };
    // One pump a frame, then the queue read out as it stands (each SDL_PollEvent would pump the
    // window system again).
    SDL_PumpEvents();
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        switch (ev.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                if (WindowCloseHandler handler = CurrentWindowCloseHandler(); handler && handler()) break;
                if (runtime_) runtime_->Quit();
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                if (runtime_) ApplyWindowEvent(*runtime_, ev.window.event);
                redrawNeeded_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    pointer(WindowPointer::Press, {ev.button.x * sx, ev.button.y * sy});
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.state & SDL_BUTTON_LMASK)
                    pointer(WindowPointer::Drag, {ev.motion.x * sx, ev.motion.y * sy});
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.button == SDL_BUTTON_LEFT)
                    pointer(WindowPointer::Release, {ev.button.x * sx, ev.button.y * sy});
                break;
            case SDL_KEYDOWN:
                if (!ev.key.repeat)
                    key(ev.key.keysym.sym, true);
                else if (input.keyRepeat)
                    input.keyRepeat(ev.key.keysym.sym);
                break;
            case SDL_MOUSEWHEEL:
                if (input.wheel) {
                    const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    input.wheel({ev.wheel.mouseX * sx, ev.wheel.mouseY * sy}, ev.wheel.preciseX * flip,
                                ev.wheel.preciseY * flip);
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (input.controllerAdded) input.controllerAdded(ev.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (input.controllerRemoved) input.controllerRemoved(ev.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (input.controllerButton)
                    input.controllerButton(ev.cbutton.which, ev.cbutton.button,
                                           ev.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (input.controllerAxis) input.controllerAxis(ev.caxis.which, ev.caxis.axis, ev.caxis.value);
                break;
            case SDL_KEYUP:
                key(ev.key.keysym.sym, false);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
