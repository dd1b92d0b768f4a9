#pragma once
// Where the game is seen: an SDL window (portrait, 540 by 960 by default, resizable), or, headless,
// the same frames drawn offscreen with SDL's offscreen video driver and software renderer.
// Opening it plugs into the runtime: each frame's input phase pumps the window's events (the mouse
// is the finger; keys go as they are) into the input system plugged in (WindowEvents.h); the
// render phase draws every camera and scene drawable of the loaded scenes and presents.
//
//   engine::Display display;
//   display.Open(runtime, options);            // window, or offscreen when options.headless
//   display.SaveScreenshot("/tmp/shot.png");   // the last frame drawn
//
// engine::OpenDisplay (app/DisplayHookup.h) opens it for an application. Only one display is open
// at a time; `Display::Current()` finds it.
//
// The parts: this file and Display.cpp are the window and its events; FramePlan plans a frame from
// the scene, FrameDiff finds what changed since the last one, PassDrawer draws, DisplayFrame.cpp
// puts those together each frame and Screenshots.cpp reads frames back.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FramePlan.h"
#include "engine/render/KeptBackdrop.h"
#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;

namespace engine {

class Runtime;
struct DrawnFrame;

struct DisplayOptions {
    bool headless = false;
    int width = 540;  // window pixels; headless frames default to 720 by 1280
    int height = 960;
    std::string title = "Game";
    bool vsync = true;
    // Draw in every frame's render phase. Headless runs of the game turn this off: nobody looks
    // at those frames, so they are drawn only when captured (screenshots, RequestFrame).
    bool drawEveryFrame = true;
    // With the software renderer, redraw only the parts of the picture that changed since the last
    // frame (the window keeps the rest).
    bool partialRedraw = true;
    // With partial redraws in a display drawn every frame, keep a picture of the frame's first
    // quads while they stand still, and start redrawn areas from it (KeptBackdrop.h).
    bool keepBackdrop = true;
};

class Display {
  public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    static Display* Current();

    // The options a device's display opens with: a window, or headless the reference-sized frames
    // drawn only when captured.
    static DisplayOptions OptionsFor(bool headless, std::string title = "Game");
    // Opens with explicit options and hooks into `runtime` (tests, benchmarks).
    bool Open(Runtime& runtime, const DisplayOptions& options);
    void Close();
    bool IsOpen() const { return renderer_ != nullptr; }
    bool Headless() const { return options_.headless; }

    int width() const { return w_; }
    int height() const { return h_; }
    // Offscreen only: a new frame size (a window follows its user).
    void Resize(int w, int h);

    // Draws the loaded scenes now (the render phase calls it) and presents.
    void RenderFrame();
    // Draws at the end of the next frame even when frames are not drawn every time (a render
    // target that must hold a picture, such as the share card).
    void RequestFrame() { frameRequested_ = true; }
    // The last frame drawn, as a texture / written as PNG.
    std::shared_ptr<Texture> CaptureFrame() const;
    bool SaveScreenshot(const std::string& path) const;
    // The same picture, encoded and written on a thread of its own (while playing: the frame is not
    // held up by the encoder). False when there is no frame; a write that fails is logged.
    // Offscreen frames drawn only for captures let go of the renderer's picture copies afterwards.
    // A window on the software renderer saves the picture it shows (the last frame drawn) without
    // drawing it again.
    bool SaveScreenshotInBackground(const std::string& path);
    // Until every screenshot saved in the background is on disk (Close waits too).
    static void WaitForScreenshots();

    // True when the window's close button was pressed.
    bool CloseRequested() const { return closeRequested_; }

    SDL_Renderer* Renderer() const { return renderer_; }
    // The next frame is drawn even if nothing seems to have changed.
    void Invalidate() { redrawNeeded_ = true; }
    // Frames drawn and frames skipped because nothing on screen changed.
    uint64_t DrawnFrames() const { return drawnFrames_; }
    // The quads of the last frame drawn (0 before the first, or for an empty screen).
    size_t LastFrameQuads() const;
    uint64_t SkippedFrames() const { return skippedFrames_; }
    // Frames of those drawn where only changed parts were redrawn, and the pixels redrawn last.
    uint64_t PartialFrames() const { return partialFrames_; }
    uint64_t LastRedrawnPixels() const { return lastRedrawnPixels_; }
    // Partial frames drawn over a kept picture of their first quads, and the bytes it holds now.
    uint64_t BackdropFrames() const { return backdrop_ ? backdrop_->FramesUsed() : 0; }
    size_t BackdropBytes() const { return backdrop_ ? backdrop_->Bytes() : 0; }
    // A frame whose drawing would meet pictures not resampled to their size yet makes them first,
    // within its time, and while any is still missing the window shows the last picture one frame
    // longer (up to kMaxHeldFrames in a row): a screen that opens with many new pictures appears a
    // frame or two later instead of in one slow frame drawn partly scaled by SDL.
    static constexpr int kMaxHeldFrames = 8;
    uint64_t HeldFrames() const { return heldFrames_; }
    // How far into a frame (seconds from its start) pictures are made before it holds; a frame
    // that made some draws only if it is still within 80 % of that. For tests: 0 makes one picture
    // a frame. The default leaves a 60 fps frame room to draw.
    static constexpr double kPreparingTime_sec = 0.010;
    void SetPreparingTime(double seconds) { preparingTime_sec_ = seconds; }
    // For tests: a window's frames take whatever time they need, as headless ones do: no drawing
    // moved to the next frame after long logic, no frame held for its pictures, none drawn scaled
    // for lack of time. What the window shows then no longer depends on how busy the machine is.
    void SetUnlimitedFrameTime(bool on) { unlimitedFrameTime_ = on; }
    // The picture on screen as it stands, without drawing anything.
    std::shared_ptr<Texture> ReadShownFrame() const;
    // Draw in every frame's render phase from now on (or only when asked).
    void SetDrawEveryFrame(bool on) { options_.drawEveryFrame = on; }
    // For tests: after each partial frame, draw the whole picture again and count the frames whose
    // pixels differed (slow).
    void SetVerifyPartialFrames(bool on) { verifyPartial_ = on; }
    uint64_t PartialMismatches() const { return partialMismatches_; }

  private:
    void Pump();
    static void PumpCurrent();
    void UpdateSize();
    // Offscreen: a new software renderer on the window's surface (the old one's copies released).
    void RenewSoftwareRenderer();
    bool ResamplingPictures() const { return softwareRenderer_; }
    // Draws the frame when asked to; after the first whole frame of another scene, lets go of
    // what only the scenes before it drew.
    void DrawFrameOfPhase(bool draw);
    // True when this frame's logic ran so long that the window draws in the next frame instead.
    bool DrawNextFrameInstead();
    // Shows the frame drawn: after a partial one only its areas (null: the whole picture).
    void Present(const std::vector<RectInt>* areas);
    // Whether the frame waits for its pictures (see kMaxHeldFrames): makes what it can of them first.
    bool HoldForPictures(const std::vector<RectInt>* areas, size_t firstOver);
    // Follows the frame's still first quads (after recording it); the kept picture to draw over,
    // if any.
    KeptBackdrop* KeepBackdrop(const DrawnFrame& frame);

    DisplayOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Runtime* runtime_ = nullptr;
    int renderSubscription_ = 0;
    int pumpSubscription_ = 0;  // pumping by itself, when no input system is plugged in
    bool softwareRenderer_ = false;
    int w_ = 0;
    int h_ = 0;
    bool closeRequested_ = false;
    bool frameRequested_ = false;
    bool ownsVideo_ = false;
    mutable bool redrawNeeded_ = true;
    uint64_t drawnFrames_ = 0;
    uint64_t skippedFrames_ = 0;
    uint64_t partialFrames_ = 0;
    uint64_t lastRedrawnPixels_ = 0;
    bool verifyPartial_ = false;
    bool drawDeferred_ = false;
    uint64_t partialMismatches_ = 0;
    uint64_t heldFrames_ = 0;
    int heldInARow_ = 0;
    // After a hold that ran out, the next 60 frames draw at once (counted in frames asked for,
    // drawn or not).
    uint64_t framesAsked_ = 0;
    uint64_t holdAgainFrom_ = 0;
    double preparingTime_sec_ = kPreparingTime_sec;
    bool unlimitedFrameTime_ = false;
    // What the last drawn frame put on screen, for finding what changed.
    std::unique_ptr<DrawnFrame> lastFrame_;
    std::unique_ptr<DrawnFrame> spareFrame_;
    // The frame's still first quads, kept as a picture (only while they stand still).
    std::unique_ptr<KeptBackdrop> backdrop_;
    // A screenshot lets the kept picture go while the encoder holds the frame read back; it is made
    // again only from this drawn frame on, so the two never take memory at once.
    uint64_t backdropRestUntil_ = 0;
    // With <PREFIX>_FRAME_LOG set, one line a frame: when it began, how long its logic and its
    // drawing took, what was drawn and in which scene (bench/frame-pacing.sh reads it).
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameLog_{nullptr, &std::fclose};
    // The scene of the last whole frame, to tell when a new one is first drawn.
    const void* drawnScene_ = nullptr;
    // The frame's passes, planned into the same lists every frame.
    mutable std::vector<Pass> passes_;
    std::vector<SDL_Rect> presentRects_;
};

}  // namespace engine
