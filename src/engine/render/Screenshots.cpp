// Reading frames back from the display: the picture shown as it stands, the current frame drawn
// again for a capture, and screenshots written as PNG.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/core/Subsystems.h"
#include "engine/io/Log.h"
#include "engine/render/Display.h"
#include "engine/render/FramePlan.h"
#include "engine/render/KeptBackdrop.h"
#include "engine/render/PassDrawer.h"

namespace engine {
namespace {

// Screenshots taken while playing are encoded as PNG on a thread of their own, so the frame that
// takes one is not held up by the encoder. The frame read back is handed over whole, not copied.
// The encoder belongs to the Runtime: when the Runtime goes, what is queued is written and the
// thread joined.
class PngWriter : public Subsystem {
  public:
    struct Job {
        std::string path;
        std::shared_ptr<Texture> frame;
    };

    // Hands the picture to the Runtime's encoder; without threads (the browser) or without a
    // Runtime it is written at once.
    static void Queue(Job job) {
        PngWriter* writer = platform::kThreads ? Subsystems::Current<PngWriter>() : nullptr;
        if (!writer) {
            Write(job);
            return;
        }
        writer->Add(std::move(job));
    }

    // Until every screenshot asked for so far is on disk.
    static void WaitForAll() {
        if (PngWriter* writer = Subsystems::Find<PngWriter>()) writer->Wait();
    }

    ~PngWriter() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

  private:
    void Add(Job job) {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        // One picture waits at most: a run faster than the encoder (a fixed step, offscreen) waits
        // here rather than holding a frame's copy for every screenshot asked for.
        done_.wait(lock, [&] { return jobs_.empty(); });
        jobs_.push_back(std::move(job));
        ++queued_;
        wake_.notify_all();
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        const uint64_t until = queued_;
        done_.wait(lock, [&] { return written_ >= until; });
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to write
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            Write(job);
            lock.lock();
            ++written_;
            done_.notify_all();
        }
    }

    static void Write(Job& job) {
        // Encoded in memory and written aside with every step checked, then renamed (SavePng): whoever
        // watches for the file never sees half a picture, and a full disk leaves no empty one.
        (void)job.frame->SavePng(job.path);
        // The picture goes here, on the encoder's thread (it never had copies on the card).
        job.frame.reset();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> jobs_;
    uint64_t queued_ = 0;
    uint64_t written_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace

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
    std::vector<Pass>& passes = passes_;
    PlanFrame(passes, w_, h_, ResamplingPictures());
    // Offscreen, a frame is drawn only to be read back, and every resampled copy goes after it
    // (SaveScreenshotInBackground): about a screen's worth of them at a time is enough.
    const bool onlyForCapture = options_.headless && !options_.drawEveryFrame;
    const size_t budget = Texture::ResampledBudget();
    if (onlyForCapture)
        Texture::SetResampledBudget(std::min(budget, static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4));
    // In a window the screen's copies are drawn from, and a picture it has not resampled yet (drawn
    // scaled in the last frame, resampled over the next ones) is resampled for this picture alone:
    // a screenshot right as a screen opens does not hold all of its new pictures at once.
    const bool keep = Texture::SetKeepNewResampledCopies(options_.headless);
    DrawPasses(renderer_, passes);
    Texture::SetKeepNewResampledCopies(keep);
    Texture::SetResampledBudget(budget);
    ReleasePasses(passes);
    // Their pixels are in the frame now (letting go of one draws what still waits for it), so they
    // are gone before the frame is read back rather than after.
    if (onlyForCapture) Texture::DropResampledUnusedSince(Texture::ResampledUseMark());
    redrawNeeded_ = true;
    auto out = ReadShownFrame();
    if (out) out->SetName("screenshot");
    return out;
}

bool Display::SaveScreenshot(const std::string& path) const {
    auto frame = CaptureFrame();
    return frame && frame->SavePng(path);
}

bool Display::SaveScreenshotInBackground(const std::string& path) {
    // One picture at most is in memory for the encoder: a run faster than it (a fixed step,
    // offscreen) waits for the last one to be on disk before reading back the next frame. Playing
    // in real time, screenshots come seconds apart and this never waits.
    PngWriter::WaitForAll();
    // The kept picture of the still layers (a window's size) rests while the frame read back is
    // encoded, half a second; the frames until then draw their areas without it.
    if (backdrop_) {
        backdrop_->Release();
        backdropRestUntil_ = drawnFrames_ + KeptBackdrop::kSettleFrames;
    }
    // A window drawn by the software renderer holds the whole last frame in its surface (partial
    // frames redraw only what changed on top of it): that picture is read back as it stands, which
    // costs a copy instead of a whole redraw in the middle of the frame's logic (and a whole redraw
    // again in the next frame). Offscreen, and right after the picture was invalidated, the scene
    // is drawn again.
    const bool shownIsWhole =
        !options_.headless && softwareRenderer_ && window_ && lastFrame_ && !redrawNeeded_;
    auto frame = shownIsWhole ? ReadShownFrame() : CaptureFrame();
    if (!frame) return false;
    // Offscreen frames are drawn only for captures: the renderer's copies of the pictures (and
    // their resampled sizes) would only wait for the next one. They go, and come back when needed.
    if (options_.headless && !options_.drawEveryFrame) RenewSoftwareRenderer();
    PngWriter::Queue({path, std::move(frame)});
    return true;
}

void Display::WaitForScreenshots() {
    PngWriter::WaitForAll();
}

}  // namespace engine
