// Drawing cost of a frame, headless (offscreen video driver, software renderer) at 720 by 1280:
// an empty frame, the busiest stage frame (7 full buckets, both canvases, a row flash), and a
// playing frame where one ring falls a pixel, each with the present included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "shell/art/ArtPreview.h"
#include "shell/art/GameArt.h"

namespace {

struct Headless {
    engine::Runtime rt;
    engine::Display display;
    explicit Headless(bool keepBackdrop = true) {
        engine::Log::SetConsoleEnabled(false);
        rt.Scenes().Register(0, "Bench", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(1.0 / 60);
        engine::DisplayOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        o.keepBackdrop = keepBackdrop;
        display.Open(rt, o);
    }
};

// The game's pictures, drawn once for the whole program as at the game's start, never per frame.
void InstallTheArt() {
    static const GameArt::Installation art;
}

void BM_EmptyFrame(benchmark::State& state) {
    Headless h;
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    for (auto _ : state) {
        h.display.Invalidate();  // drawn and presented every time
        h.rt.Step(1.0 / 60);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_StageFrameSevenFullBucketsWithRowFlash(benchmark::State& state) {
    InstallTheArt();
    Headless h;
    ArtPreview::Stage s = ArtPreview::BuildStage(7, 8, 8, true);
    h.rt.Step(1.0 / 60);
    for (auto _ : state) {
        h.display.Invalidate();
        h.rt.Step(1.0 / 60);
        // Keep the flash alive for the whole measurement.
        if (!s.glowRight->isEmitting()) {
            s.glowLeft->Play();
            s.glowRight->Play();
        }
    }
    state.counters["particles"] = s.glowLeft->particleCount() + s.glowRight->particleCount();
}
BENCHMARK(BM_StageFrameSevenFullBucketsWithRowFlash)->Unit(benchmark::kMillisecond);

// A playing frame: over the 7-bucket stage one ring falls a pixel a frame, so each frame is
// planned, compared and drawn again only where the ring was and is (the window's usual frame).
// With argument 1 the still layers under it are kept as a picture once they have stood still for
// a while (as in a window); with 0 every redrawn area draws them all again.
void BM_PlayingFrameOneRingFalling(benchmark::State& state) {
    InstallTheArt();
    Headless h(state.range(0) != 0);
    ArtPreview::BuildStage(7, 8, 4, false);
    auto ringPicture = engine::Texture::Create(60, 30, "falling");
    ringPicture->Fill({0.9f, 0.2f, 0.2f, 1.0f});
    engine::GameObject* ring = engine::GameObject::Create("Falling");
    ring->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite(ringPicture);
    h.rt.Step(1.0 / 60);
    h.rt.Step(1.0 / 60);
    const uint64_t partialBefore = h.display.PartialFrames();
    int frame = 0;
    for (auto _ : state) {
        // A pixel is about a hundredth of a world unit on this screen.
        ring->transform().SetLocalPosition({0.3f, 3.0f - 0.01f * static_cast<float>(frame++ % 400), -3.0f});
        h.rt.Step(1.0 / 60);
    }
    const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["partial"] = static_cast<double>(h.display.PartialFrames() - partialBefore) / frames;
    state.counters["kept"] = static_cast<double>(h.display.BackdropFrames()) / frames;
}
BENCHMARK(BM_PlayingFrameOneRingFalling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A menu that stands still: the frame is planned and found unchanged, nothing is drawn.
void BM_UnchangedStageFrame(benchmark::State& state) {
    InstallTheArt();
    Headless h;
    ArtPreview::BuildStage(7, 8, 8, false);
    h.rt.Step(1.0 / 60);
    h.rt.Step(1.0 / 60);
    for (auto _ : state) h.rt.Step(1.0 / 60);
    state.counters["skipped"] = static_cast<double>(h.display.SkippedFrames());
}
BENCHMARK(BM_UnchangedStageFrame)->Unit(benchmark::kMillisecond);

// A screen's sky resampled to a 540x960 window (a screen opening makes such copies): the whole
// picture at once (in bands of rows on the machine's cores) against the same pixels made one row
// at a time (/0, one core; each row filters its few source rows again).
void BM_ResampleScreenSizedPicture(benchmark::State& state) {
    auto sky = engine::Texture::Create(1080, 1920, "sky");
    for (int y = 0; y < 1920; ++y)
        for (int x = 0; x < 1080; ++x)
            sky->SetPixel8(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255});
    const bool whole = state.range(0) != 0;
    for (auto _ : state) {
        if (whole) {
            benchmark::DoNotOptimize(sky->Resampled({}, 540, 960));
        } else {
            for (int y = 0; y < 960; y += 8)
                benchmark::DoNotOptimize(sky->Resampled({}, 540, 960, {0, y, 540, 8}));
        }
    }
}
BENCHMARK(BM_ResampleScreenSizedPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
