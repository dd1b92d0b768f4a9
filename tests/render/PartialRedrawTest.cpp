// With the software renderer a frame redraws only what changed since the last one. Whatever
// changes (pictures moving over each other, colours, depth order, rotation, tiny scaled pictures,
// texts, clipped lists, things appearing and going), the window must show exactly what a full
// redraw shows, frame after frame.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/FramePlan.h"
#include "engine/render/KeptBackdrop.h"
#include "engine/render/PassDrawer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

using namespace engine;

std::shared_ptr<Texture> Pattern(int seed) {
    auto t = Texture::Create(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const int v = (x * (seed + 3) + y * (seed + 7)) % 256;
            const bool hole = ((x / 20) + (y / 20) + seed) % 4 == 0;
            t->SetPixel8(x, y,
                         {static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v),
                          static_cast<uint8_t>(seed * 40), static_cast<uint8_t>(hole ? 0 : 120 + v / 2)});
        }
    return t;
}

struct Scene {
    std::vector<SpriteRenderer*> sprites;
    std::vector<Text*> labels;
    std::vector<RectTransform*> panels;
    RectTransform* listContent = nullptr;
};

Scene Build() {
    Scene s;
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
    const std::shared_ptr<Texture> textures[] = {Pattern(0), Pattern(1), Pattern(2)};
    for (int i = 0; i < 24; ++i) {
        GameObject* o = GameObject::Create("Sprite" + std::to_string(i));
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = Sprite(textures[i % 3]);
        o->transform().SetLocalPosition(
            {Random::Range(-3.0f, 3.0f), Random::Range(-5.0f, 5.0f), Random::Range(-5.0f, 5.0f)});
        const float scale = i % 6 == 0 ? 0.1f : Random::Range(0.5f, 2.5f);  // some too small to resample
        o->transform().SetLocalScale({scale, scale, 1});
        if (i % 5 == 0) o->transform().SetLocalRotationZ(Random::Range(0.0f, 90.0f));
        s.sprites.push_back(sr);
    }
    GameObject* canvasObj = GameObject::Create("Overlay");
    canvasObj->AddComponent<Canvas>();
    for (int i = 0; i < 3; ++i) {
        GameObject* panel = GameObject::Create("Panel" + std::to_string(i), canvasObj);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->SetSize({200, 90});
        rt->SetAnchoredPosition({Random::Range(-200.0f, 200.0f), Random::Range(-500.0f, 500.0f)});
        panel->AddComponent<Image>()->color = {0.9f, 0.5f, 0.1f, 0.6f};
        GameObject* label = GameObject::Create("Label", panel);
        label->AddComponent<RectTransform>()->SetSize({200, 90});
        auto* text = label->AddComponent<Text>();
        text->text = "Score " + std::to_string(i);
        text->fontSize = 36;
        text->alignment = TextAnchor::MiddleCenter;
        s.panels.push_back(rt);
        s.labels.push_back(text);
    }
    // A scrolled list: its rows are clipped to the list's rectangle.
    GameObject* list = GameObject::Create("List", canvasObj);
    auto* listRect = list->AddComponent<RectTransform>();
    listRect->SetSize({300, 300});
    listRect->SetAnchoredPosition({0, -300});
    auto* scroll = list->AddComponent<ScrollArea>();
    GameObject* content = GameObject::Create("Content", list);
    s.listContent = content->AddComponent<RectTransform>();
    s.listContent->SetSize({300, 900});
    scroll->content = s.listContent;
    for (int i = 0; i < 9; ++i) {
        GameObject* row = GameObject::Create("Row", content);
        auto* rr = row->AddComponent<RectTransform>();
        rr->SetSize({280, 90});
        rr->SetAnchoredPosition({0, 400.0f - i * 100.0f});
        row->AddComponent<Image>()->color = {0.2f + 0.08f * i, 0.8f, 0.4f, 1};
    }
    return s;
}

// One random change of the kinds a game screen makes.
void Change(Scene& s) {
    SpriteRenderer* sr = s.sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(s.sprites.size())))];
    Transform& t = sr->transform();
    switch (Random::Range(0, 9)) {
        case 0:
            t.SetLocalPosition(t.LocalPosition() +
                               Vector3{Random::Range(-0.3f, 0.3f), Random::Range(-0.3f, 0.3f), 0});
            break;
        case 1:
            sr->color = {Random::Value(), Random::Value(), Random::Value(), Random::Range(0.2f, 1.0f)};
            break;
        case 2:
            t.SetLocalPosition({t.LocalPosition().x, t.LocalPosition().y, Random::Range(-5.0f, 5.0f)});
            break;
        case 3:
            t.SetLocalRotationZ(t.LocalRotationZ() + Random::Range(5.0f, 40.0f));
            break;
        case 4:
            sr->gameObject().SetActive(!sr->gameObject().activeSelf());
            break;
        case 5:
            s.labels[static_cast<size_t>(Random::Range(0, 3))]->text =
                "Score " + std::to_string(Random::Range(0, 100000));
            break;
        case 6: {
            RectTransform* p = s.panels[static_cast<size_t>(Random::Range(0, 3))];
            p->SetAnchoredPosition(p->AnchoredPosition() +
                                   Vector2{Random::Range(-40.0f, 40.0f), Random::Range(-40.0f, 40.0f)});
            break;
        }
        case 7:
            s.listContent->SetAnchoredPosition({0, Random::Range(-300.0f, 300.0f)});
            break;
        default: {
            const float scale = Random::Range(0.05f, 2.0f);
            t.SetLocalScale({scale, scale, 1});
            break;
        }
    }
}

uint64_t Hash(const Texture& t) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const Rgba8 p = t.GetPixel8(x, y);
            for (uint8_t b : {p.r, p.g, p.b}) h = (h ^ b) * 1099511628211ull;
        }
    return h;
}

// A runtime with an empty scene started, and the 360x640 display the runs below draw on (in a
// window of SDL's offscreen driver, drawn and read back as a player's window is, or headless).
void OpenStage(Runtime& rt, Display& display, bool partial, bool window = false) {
    rt.Scenes().Register(0, "Test", nullptr);
    rt.Scenes().LoadScene(0);
    rt.Step(0.016);
    DisplayOptions o;
    o.headless = !window;
    o.width = 360;
    o.height = 640;
    o.partialRedraw = partial;
    if (window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    EXPECT_TRUE(display.Open(rt, o));
}

struct RunResult {
    std::vector<uint64_t> frames;
    uint64_t partialFrames = 0;
    uint64_t redrawnPixels = 0;  // over all frames
};

RunResult Play(bool partial, int frames) {
    RunResult out;
    Runtime rt;
    Display display;
    OpenStage(rt, display, partial);
    Random::Seed(2024);
    Scene scene = Build();
    for (int i = 0; i < frames; ++i) {
        // Mostly one change a frame, sometimes several, sometimes none.
        const int changes = Random::Range(0, 4);
        for (int c = 0; c < changes; ++c) Change(scene);
        rt.Step(0.016);
        out.frames.push_back(Hash(*display.ReadShownFrame()));
        out.redrawnPixels += display.LastRedrawnPixels();
    }
    out.partialFrames = display.PartialFrames();
    display.Close();
    return out;
}

TEST(PartialRedraw, EveryFrameMatchesAFullRedraw) {
    constexpr int kFrames = 160;
    const RunResult full = Play(false, kFrames);
    const RunResult part = Play(true, kFrames);
    EXPECT_EQ(full.partialFrames, 0u);
    ASSERT_EQ(part.frames.size(), full.frames.size());
    for (size_t i = 0; i < full.frames.size(); ++i)
        ASSERT_EQ(part.frames[i], full.frames[i]) << "frame " << i;
    // And it did save work: most frames were partial and far fewer pixels were drawn.
    EXPECT_GT(part.partialFrames, static_cast<uint64_t>(kFrames / 2));
    EXPECT_LT(part.redrawnPixels * 2, full.redrawnPixels);
}

// A 200 by 200 screen drawn by the software renderer into memory, 100 pixels a world unit.
struct SoftwareScreen {
    Runtime rt;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    int screenW = Screen::width(), screenH = Screen::height();
    SoftwareScreen() {
        rt.Scenes().Register(0, "Test", nullptr);
        rt.Scenes().LoadScene(0);
        rt.Step(0.016);
        Screen::SetSize(200, 200);
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->orthographicSize = 1.0f;
        cam->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
        surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    ~SoftwareScreen() {
        Texture::ForgetGpuCopies();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        Screen::SetSize(screenW, screenH);
    }
    uint32_t Pixel(int x, int y) const {
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xffffffu;
    }
    // Every pixel, row after row (200 a row).
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> all;
        all.reserve(200 * 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) all.push_back(Pixel(x, y));
        return all;
    }
};

SpriteRenderer* SpriteAt(std::shared_ptr<Texture> t, Vector3 at, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create("Sprite", parent);
    o->transform().SetLocalPosition(at);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite(std::move(t));
    return sr;
}

// A playing screen: an opaque sky, a faint full-screen glow, still pictures, one picture falling in
// front of them and a still label over it all. Its still first quads are kept as a picture after a
// while; things then happen to them: one of them changes colour, the screen is resized, a still one
// starts moving, they all go. Every frame must still show what a full redraw shows.
struct BackdropRun {
    std::vector<uint64_t> frames;
    uint64_t backdropFrames = 0;
    std::vector<size_t> bytes;  // held by the kept picture after each frame
};

BackdropRun PlayOverAKeptBackdrop(bool partial, int shotAt = -1, bool window = false) {
    BackdropRun out;
    Runtime rt;
    Display display;
    OpenStage(rt, display, partial, window);
    // Frames in a window would otherwise put off, hold or spread their drawing by the clock, and
    // two runs on a busy machine would draw different frames.
    display.SetUnlimitedFrameTime(true);
    Random::Seed(7);
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
    auto sky = Texture::Create(90, 160, "sky");
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 90; ++x)
            sky->SetPixel8(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 120, 255});
    sky->SetOpaque(true);
    SpriteRenderer* skySprite = SpriteAt(sky, {0, 0, 9});
    skySprite->transform().SetLocalScale({7, 7, 1});
    SpriteRenderer* glow = SpriteAt(Pattern(3), {0, 0, 8});
    glow->transform().SetLocalScale({6, 11, 1});
    glow->color = {0.55f, 0.60f, 1.0f, 0.07f};
    std::vector<SpriteRenderer*> still;
    for (int i = 0; i < 6; ++i) {
        still.push_back(
            SpriteAt(Pattern(i % 3), {-2.0f + 0.8f * i, Random::Range(-3.0f, 3.0f), 5.0f - 0.1f * i}));
        still.back()->transform().SetLocalScale({0.7f, 1.6f, 1});
    }
    // Among them pictures drawn scaled by SDL (too small to resample) and turned: the kept picture
    // holds them drawn whole.
    still[1]->transform().SetLocalRotationZ(30);
    for (const float y : {0.0f, 0.64f})  // across the corners of the picture's tiles
        SpriteAt(Pattern(2), {0.24f, y, 4.2f})->transform().SetLocalScale({0.25f, 0.25f, 1});
    SpriteAt(Pattern(0), {0.2f, -1.0f, 4.1f})->transform().SetLocalRotationZ(50);
    SpriteRenderer* falling = SpriteAt(Pattern(1), {0.3f, 4, 0});
    falling->transform().SetLocalScale({0.66f, 0.3f, 1});
    GameObject* canvasObj = GameObject::Create("Overlay");
    canvasObj->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", canvasObj);
    label->AddComponent<RectTransform>()->SetSize({300, 90});
    label->AddComponent<Text>()->text = "Score 120";
    const testsupport::TempDir dir;
    const std::string shot = dir / "kept-backdrop-shot.png";
    for (int i = 0; i < 330; ++i) {
        if (i == shotAt) {
            EXPECT_TRUE(display.SaveScreenshotInBackground(shot));
            Display::WaitForScreenshots();
            std::filesystem::remove(shot);
        }
        falling->transform().SetLocalPosition({0.3f, 4.0f - 0.02f * static_cast<float>(i % 300), 0});
        if (i == 70) still[2]->color = {1, 0.5f, 0.5f, 1};  // a change inside the kept quads
        if (i == 140) display.Resize(300, 560);
        if (i >= 210)  // a still picture starts moving
            still[4]->transform().SetLocalPosition(still[4]->transform().LocalPosition() +
                                                   Vector3{0, -0.02f, 0});
        if (i == 290)  // the still layers go, as when the screen changes
            for (SpriteRenderer* s : {skySprite, glow, still[0], still[1], still[2], still[3], still[5]})
                GameObject::Destroy(&s->gameObject());
        rt.Step(0.016);
        out.frames.push_back(Hash(*display.ReadShownFrame()));
        out.bytes.push_back(display.BackdropBytes());
    }
    out.backdropFrames = display.BackdropFrames();
    display.Close();
    return out;
}

TEST(PartialRedraw, FramesOverAKeptBackdropMatchAFullRedraw) {
    const BackdropRun full = PlayOverAKeptBackdrop(false);
    const BackdropRun part = PlayOverAKeptBackdrop(true);
    EXPECT_EQ(full.backdropFrames, 0u);
    ASSERT_EQ(part.frames.size(), full.frames.size());
    for (size_t i = 0; i < full.frames.size(); ++i)
        ASSERT_EQ(part.frames[i], full.frames[i]) << "frame " << i;
    // The still layers were kept (one picture of the screen, 4 bytes a pixel) before each change
    // and again after it, and let go of once they were gone.
    EXPECT_GT(part.backdropFrames, 100u);
    EXPECT_EQ(part.bytes[65], 360u * 640u * 4u);
    EXPECT_EQ(part.bytes[72], 360u * 640u * 4u);  // those before the changed one, kept again at once
    EXPECT_EQ(part.bytes[130], 360u * 640u * 4u);
    EXPECT_EQ(part.bytes[200], 300u * 560u * 4u);
    EXPECT_EQ(part.bytes[280], 300u * 560u * 4u);
    EXPECT_EQ(part.bytes.back(), 0u);
}

// A screenshot lets the kept picture go for as long as the encoder holds the frame (the two would
// otherwise take a window's size of memory each at once); it is made again half a second later, and
// every frame shows what a full redraw shows all along.
TEST(PartialRedraw, AScreenshotRestsTheKeptBackdrop) {
    // In a window the screenshot reads back the picture shown (nothing is drawn again for it).
    const BackdropRun plain = PlayOverAKeptBackdrop(true, -1, true);
    const BackdropRun shot = PlayOverAKeptBackdrop(true, 100, true);
    ASSERT_EQ(shot.frames.size(), plain.frames.size());
    // Frames take the time they need here, so both runs draw the same frames all along, the resize's
    // new picture sizes included.
    for (size_t i = 0; i < plain.frames.size(); ++i)
        ASSERT_EQ(shot.frames[i], plain.frames[i]) << "frame " << i;
    EXPECT_EQ(shot.bytes[99], 360u * 640u * 4u);
    for (size_t i = 100; i < 100 + KeptBackdrop::kSettleFrames - 1; ++i) EXPECT_EQ(shot.bytes[i], 0u) << i;
    EXPECT_EQ(shot.bytes[135], 360u * 640u * 4u);
    EXPECT_EQ(plain.bytes[110], 360u * 640u * 4u);
}

// A screen opening with new pictures to resample: the window keeps showing the picture before while
// they are made (one a frame here), then draws them all resampled in one frame. A screen with more
// of them than a window waits for draws after kMaxHeldFrames, and the frames right after that do
// not wait again.
TEST(PartialRedraw, NewPicturesAreMadeWhileTheLastPictureStaysShown) {
    Runtime rt;
    Display display;
    OpenStage(rt, display, true, true);
    display.SetPreparingTime(0);
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
    SpriteAt(Pattern(0), {-1, 2, 5})->transform().SetLocalScale({2, 2, 1});
    for (int i = 0; i < 5; ++i) rt.Step(0.016);
    const uint64_t before = Hash(*display.ReadShownFrame());
    const uint64_t heldBefore = display.HeldFrames();
    auto open = [&](int pictures) {
        for (int k = 0; k < pictures; ++k)
            SpriteAt(Pattern(k + 1), {-2.2f + 0.4f * static_cast<float>(k % 12), -1.0f - 0.5f * (k / 12), 4})
                ->transform()
                .SetLocalScale({1.3f, 1.3f, 1});
    };
    open(4);
    for (int i = 0; i < 4; ++i) {
        rt.Step(0.016);
        ASSERT_EQ(Hash(*display.ReadShownFrame()), before) << "frame " << i << " of the wait";
    }
    EXPECT_EQ(display.HeldFrames() - heldBefore, 4u);
    rt.Step(0.016);
    const uint64_t opened = Hash(*display.ReadShownFrame());
    EXPECT_NE(opened, before);
    // Every picture was drawn from its resampled copy: drawn whole again, the frame is the same.
    display.Invalidate();
    rt.Step(0.016);
    EXPECT_EQ(Hash(*display.ReadShownFrame()), opened);
    EXPECT_EQ(display.HeldFrames() - heldBefore, 4u);

    open(12);
    for (int i = 0; i < Display::kMaxHeldFrames; ++i) {
        rt.Step(0.016);
        ASSERT_EQ(Hash(*display.ReadShownFrame()), opened) << "frame " << i << " of the wait";
    }
    rt.Step(0.016);
    EXPECT_NE(Hash(*display.ReadShownFrame()), opened);
    EXPECT_EQ(display.HeldFrames() - heldBefore, 4u + Display::kMaxHeldFrames);
    const uint64_t drawn = display.DrawnFrames();
    SpriteAt(Pattern(40), {1.5f, 2, 3})->transform().SetLocalScale({1.7f, 1.7f, 1});
    rt.Step(0.016);
    EXPECT_EQ(display.DrawnFrames(), drawn + 1);
    EXPECT_EQ(display.HeldFrames() - heldBefore, 4u + Display::kMaxHeldFrames);

    // Long after that: a resized window, and a screen whose copies would not fit their budget
    // together, draw at once.
    for (int i = 0; i < 70; ++i) rt.Step(0.016);
    const uint64_t held = display.HeldFrames();
    display.Resize(330, 600);
    open(3);
    rt.Step(0.016);
    EXPECT_EQ(display.HeldFrames(), held);
    const size_t budget = Texture::SetResampledBudget(64 * 1024);
    open(3);
    rt.Step(0.016);
    EXPECT_EQ(display.HeldFrames(), held);
    Texture::SetResampledBudget(budget);
    open(3);
    rt.Step(0.016);
    EXPECT_EQ(display.HeldFrames(), held + 1);
    display.Close();
}

// Over an area an opaque picture covers whole, drawing starts at that picture (the screen's clear
// and the pictures behind it are skipped); an area it only partly covers, or a faded picture, draws
// everything. Either way the area shows what a full redraw shows.
TEST(PartialRedraw, AnAreaUnderAnOpaquePictureStartsAtThePicture) {
    struct Case {
        float coverAlpha;
        RectInt area;
        uint64_t quads;  // drawn into the area: behind, cover, front
    };
    const Case cases[] = {
        {1.0f, {10, 10, 60, 60}, 2},  // inside the cover: the cover and the picture in front
        {1.0f, {80, 10, 60, 60}, 3},  // reaching past the cover's right edge
        {0.5f, {10, 10, 60, 60}, 3},  // a faded cover
    };
    for (const Case& c : cases) {
        SoftwareScreen screen;
        SpriteAt(Pattern(0), {-0.5f, 0, 5});  // behind the cover
        auto cover = Texture::Create(100, 200, "cover");
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 100; ++x)
                cover->SetPixel8(x, y, {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y), 90, 255});
        cover->SetOpaque(true);
        SpriteAt(cover, {-0.5f, 0, 2})->color = {1, 1, 1, c.coverAlpha};  // the screen's left half
        SpriteAt(Pattern(1), {0, 0, 0});                                  // in front, in the middle
        screen.rt.Step(0.016);
        std::vector<Pass> passes = PlanFrame(200, 200, true);
        DrawPasses(screen.renderer, passes);
        const std::vector<uint32_t> full = screen.Pixels();
        SDL_FillRect(screen.surface, nullptr, SDL_MapRGB(screen.surface->format, 255, 0, 255));
        uint64_t quads = 0;
        RedrawAreas(screen.renderer, passes, {c.area}, nullptr, &quads);
        EXPECT_EQ(quads, c.quads) << c.area.x << " alpha " << c.coverAlpha;
        for (int y = c.area.y; y < c.area.y + c.area.h; ++y)
            for (int x = c.area.x; x < c.area.x + c.area.w; ++x)
                ASSERT_EQ(screen.Pixel(x, y), full[static_cast<size_t>(y * 200 + x)])
                    << "pixel " << x << "," << y << " of area at " << c.area.x << " alpha " << c.coverAlpha;
        ReleasePasses(passes);
    }
}

// Over a kept picture of the first quads an area starts from a copy of it and draws only the quads
// after those; the picture is composed only where areas need it, once.
TEST(PartialRedraw, AnAreaOverAKeptBackdropDrawsOnlyTheQuadsAfterIt) {
    SoftwareScreen screen;
    SpriteAt(Pattern(0), {-0.5f, 0, 5});
    auto cover = Texture::Create(100, 200, "cover");
    cover->Fill({0.2f, 0.6f, 0.3f, 1});
    cover->SetOpaque(true);
    SpriteAt(cover, {-0.5f, 0, 2});  // the left half
    SpriteRenderer* glow = SpriteAt(Pattern(2), {0, 0, 1});
    glow->transform().SetLocalScale({2, 2, 1});  // a faint glow over the whole screen
    glow->color = {0.55f, 0.60f, 1.0f, 0.07f};
    SpriteAt(Pattern(1), {0, 0, 0});  // in front, in the middle: it moves
    screen.rt.Step(0.016);
    std::vector<Pass> passes = PlanFrame(200, 200, true);
    DrawPasses(screen.renderer, passes);
    const std::vector<uint32_t> full = screen.Pixels();
    const DrawnFrame frame = RecordFrame(passes, 200, 200);
    ASSERT_EQ(frame.hashes.size(), 4u);
    DrawnFrame moved = frame;
    moved.hashes[3] ^= 1;
    KeptBackdrop kept(SDL_PIXELFORMAT_ARGB8888);
    for (int i = 0; i < KeptBackdrop::kSettleFrames; ++i) kept.Observe(frame, &moved);
    ASSERT_EQ(kept.Quads(), 3u);
    struct Case {
        RectInt area;
        uint64_t quads, tiles;  // drawn into the area, composed into the picture
    };
    const Case cases[] = {
        {{10, 10, 60, 60}, 1, 9},    // over the cover and the moving picture: 3 by 3 tiles
        {{20, 20, 40, 40}, 1, 0},    // inside what is composed already
        {{150, 150, 40, 40}, 0, 4},  // past the moving picture, the cover and the glow
        {{100, 100, 80, 30}, 1, 4},  // partly composed already
    };
    for (const Case& c : cases) {
        SDL_FillRect(screen.surface, nullptr, SDL_MapRGB(screen.surface->format, 255, 0, 255));
        const uint64_t tilesBefore = kept.TilesComposed();
        uint64_t quads = 0;
        RedrawAreas(screen.renderer, passes, {c.area}, nullptr, &quads, &kept);
        EXPECT_EQ(quads, c.quads) << c.area.x << "," << c.area.y;
        EXPECT_EQ(kept.TilesComposed() - tilesBefore, c.tiles) << c.area.x << "," << c.area.y;
        for (int y = c.area.y; y < c.area.y + c.area.h; ++y)
            for (int x = c.area.x; x < c.area.x + c.area.w; ++x)
                ASSERT_EQ(screen.Pixel(x, y), full[static_cast<size_t>(y * 200 + x)])
                    << "pixel " << x << "," << y << " of area at " << c.area.x << "," << c.area.y;
    }
    EXPECT_EQ(kept.FramesUsed(), static_cast<uint64_t>(std::size(cases)));
    EXPECT_EQ(kept.Bytes(), 200u * 200u * 4u);
    // A frame whose kept quads changed lets go of what the picture holds; the picture itself stays
    // for the quads kept next (the screen kept its size) ...
    DrawnFrame changed = frame;
    changed.hashes[1] ^= 1;
    kept.Observe(changed, &frame);
    EXPECT_EQ(kept.Quads(), 0u);
    EXPECT_EQ(kept.Bytes(), 200u * 200u * 4u);
    // ... and goes once nothing has been kept in it for kSettleFrames frames (the first quad changes
    // in every one of them).
    DrawnFrame before = changed;
    for (int i = 0; i <= KeptBackdrop::kSettleFrames; ++i) {
        DrawnFrame next = before;
        next.hashes[0] ^= 2;
        kept.Observe(next, &before);
        before = next;
    }
    EXPECT_EQ(kept.Quads(), 0u);
    EXPECT_EQ(kept.Bytes(), 0u);
    ReleasePasses(passes);
}

// World poses are kept between asks: moving, scaling or turning a parent must still move the quads
// its children draw.
TEST(PartialRedraw, AMovedParentMovesItsChildrensQuads) {
    SoftwareScreen screen;
    GameObject* parent = GameObject::Create("Parent");
    SpriteAt(Pattern(2), {0.5f, 0, 0}, parent);  // 100 by 100 pixels, 50 right of the middle
    auto quadOf = [&] {
        screen.rt.Step(0.016);
        const std::vector<Pass> passes = PlanFrame(200, 200, true);
        EXPECT_EQ(passes.front().list.quads.size(), 1u);
        return passes.front().list.quads.front();
    };
    const ScreenQuad before = quadOf();
    EXPECT_NEAR(before.cx, 150.0f, 0.01f);
    EXPECT_NEAR(before.cy, 100.0f, 0.01f);
    parent->transform().SetLocalPosition({-0.2f, 0.3f, 0});
    ScreenQuad q = quadOf();
    EXPECT_NEAR(q.cx, 130.0f, 0.01f);
    EXPECT_NEAR(q.cy, 70.0f, 0.01f);  // screen rows grow downwards
    parent->transform().SetLocalScale({0.5f, 0.5f, 1});
    q = quadOf();
    EXPECT_NEAR(q.cx, 105.0f, 0.01f);
    EXPECT_NEAR(q.w, 50.0f, 0.01f);
    parent->transform().SetLocalRotationZ(90);
    q = quadOf();
    EXPECT_NEAR(q.cx, 80.0f, 0.01f);
    EXPECT_NEAR(q.cy, 45.0f, 0.01f);
}

// A window opening over the screen (a dim backdrop over all of it, a panel, a title) while the
// pictures under it go on changing: its opening frame draws the window over the picture shown
// (and the changed places under it again), never the whole screen, and every frame shows what a
// full redraw shows; closing it again is drawn whole.
RunResult PlayWindows(bool partial, int frames, std::vector<int>* openings) {
    RunResult out;
    Runtime rt;
    Display display;
    OpenStage(rt, display, partial);
    if (partial) display.SetVerifyPartialFrames(true);
    Random::Seed(7);
    Scene scene = Build();
    // The window, on a canvas of its own over the other one, with a faded scaled picture on it.
    GameObject* canvasObj = GameObject::Create("WindowCanvas");
    canvasObj->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* window = GameObject::Create("Window", canvasObj);
    window->AddComponent<RectTransform>()->Stretch();
    window->AddComponent<Image>()->color = {0.0f, 0.02f, 0.1f, 0.55f};
    GameObject* panel = GameObject::Create("Panel", window);
    panel->AddComponent<RectTransform>()->SetSize({300, 400});
    panel->AddComponent<Image>()->color = {0.95f, 0.9f, 0.8f, 0.97f};
    GameObject* title = GameObject::Create("Title", panel);
    title->AddComponent<RectTransform>()->SetSize({280, 80});
    auto* titleText = title->AddComponent<Text>();
    titleText->text = "Game over";
    titleText->fontSize = 40;
    GameObject* badge = GameObject::Create("Badge", panel);
    auto* badgeRect = badge->AddComponent<RectTransform>();
    badgeRect->SetSize({37, 23});
    badgeRect->SetAnchoredPosition({40, -100});
    auto* badgeImage = badge->AddComponent<Image>();
    badgeImage->sprite = Sprite(Pattern(1));
    badgeImage->color = {1, 1, 1, 0.8f};
    window->SetActive(false);
    for (int i = 0; i < frames; ++i) {
        const int changes = Random::Range(0, 3);
        for (int c = 0; c < changes; ++c) Change(scene);
        if (i % 12 == 3) {
            // Something under it moves as it opens.
            Transform& t = scene.sprites[static_cast<size_t>(i % 24)]->transform();
            t.SetLocalPosition(t.LocalPosition() + Vector3{0.2f, -0.1f, 0});
            window->SetActive(true);
            if (openings) openings->push_back(i);
        } else if (i % 12 == 9) {
            window->SetActive(false);
        } else if (window->activeSelf() && i % 3 == 0) {
            titleText->text = "Score " + std::to_string(i * 37);
        }
        const uint64_t partialBefore = display.PartialFrames();
        rt.Step(0.016);
        out.frames.push_back(Hash(*display.ReadShownFrame()));
        out.redrawnPixels += display.LastRedrawnPixels();
        if (partial && openings && !openings->empty() && openings->back() == i) {
            EXPECT_EQ(display.PartialFrames(), partialBefore + 1) << "the window opening at frame " << i;
        }
    }
    out.partialFrames = display.PartialFrames();
    EXPECT_EQ(display.PartialMismatches(), 0u);
    display.Close();
    return out;
}

TEST(PartialRedraw, AWindowOpeningOverTheScreenIsDrawnOverThePictureShown) {
    constexpr int kFrames = 72;
    const RunResult full = PlayWindows(false, kFrames, nullptr);
    std::vector<int> openings;
    const RunResult part = PlayWindows(true, kFrames, &openings);
    EXPECT_EQ(openings.size(), 6u);
    ASSERT_EQ(part.frames.size(), full.frames.size());
    for (size_t i = 0; i < full.frames.size(); ++i)
        ASSERT_EQ(part.frames[i], full.frames[i]) << "frame " << i;
}

// The plan of such a frame: the quads drawn over start at the backdrop, and only the places that
// changed under it are drawn again; drawn over what the last frame left, it gives the full picture.
TEST(PartialRedraw, DrawingOverStartsAtTheNewBackdropAndRedrawsOnlyWhatChangedUnderIt) {
    SoftwareScreen screen;
    SpriteAt(Pattern(0), {-0.4f, 0.3f, 3});
    SpriteRenderer* moving = SpriteAt(Pattern(1), {0.3f, -0.3f, 2});
    SpriteRenderer* backdrop = SpriteAt(Texture::Create(4, 4, "white"), {0, 0, 1});
    backdrop->sprite.texture->Fill(Color::White());
    backdrop->color = {0, 0, 0.1f, 0.5f};
    backdrop->transform().SetLocalScale({60, 60, 1});  // 240 by 240 pixels: past every edge
    SpriteRenderer* front = SpriteAt(Pattern(2), {0, 0, 0});
    front->transform().SetLocalScale({0.5f, 0.5f, 1});
    backdrop->gameObject().SetActive(false);
    front->gameObject().SetActive(false);
    screen.rt.Step(0.016);
    std::vector<Pass> passes = PlanFrame(200, 200, true);
    const DrawnFrame before = RecordFrame(passes, 200, 200);
    DrawPasses(screen.renderer, passes);
    ReleasePasses(passes);

    // The window opens as the moving picture moves under it.
    backdrop->gameObject().SetActive(true);
    front->gameObject().SetActive(true);
    moving->transform().SetLocalPosition({0.25f, -0.3f, 2});
    screen.rt.Step(0.016);
    passes = PlanFrame(200, 200, true);
    const DrawnFrame now = RecordFrame(passes, 200, 200);
    EXPECT_FALSE(PartialRedrawAreas(before, now));  // the backdrop changes every pixel
    const std::optional<OverlayRedraw> over = OverlayRedrawAreas(before, now);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->firstOver, 2u);  // behind it: the still picture and the moving one
    ASSERT_EQ(over->areas.size(), 1u);
    EXPECT_EQ(over->areas[0], (RectInt{75, 80, 105, 100}));  // where the moving picture was and is
    DrawOver(screen.renderer, passes, over->areas, over->firstOver);
    const std::vector<uint32_t> drawnOver = screen.Pixels();
    DrawPasses(screen.renderer, passes);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(drawnOver[static_cast<size_t>(y * 200 + x)], screen.Pixel(x, y)) << x << "," << y;
    ReleasePasses(passes);

    // Nothing new on top (the window closes): no drawing over.
    backdrop->gameObject().SetActive(false);
    front->gameObject().SetActive(false);
    screen.rt.Step(0.016);
    passes = PlanFrame(200, 200, true);
    EXPECT_FALSE(OverlayRedrawAreas(now, RecordFrame(passes, 200, 200)));
    ReleasePasses(passes);
}

}  // namespace

// A window's panel over a column that pulses under it (the stage's danger columns under the continue
// and game-over windows): each frame redraws only the part of the column that shows beside the
// panel (at two sizes, each from its resampled copy), and every frame is the full redraw's picture.
TEST(PartialRedraw, AChangeUnderAnOpaquePanelRedrawsOnlyWhatShows) {
    for (const float panelScale : {2.0f, 2.3f}) {
        std::vector<uint64_t> pictures[2];
        uint64_t lastRedrawn = 0;
        for (const bool partial : {false, true}) {
            Runtime rt;
            Display display;
            OpenStage(rt, display, partial);
            display.SetVerifyPartialFrames(partial);
            GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = {0.1f, 0.1f, 0.3f,
                                                                                          1};
            SpriteAt(Pattern(2), {0, 0, 6})->transform().SetLocalScale({3, 3, 1});
            SpriteRenderer* pulse = SpriteAt(Pattern(1), {0.2f, 0.5f, 4});
            pulse->transform().SetLocalScale({0.6f, 2.4f, 1});
            // Opaque in every pixel, but not marked so: the panel is found opaque by its pixels.
            auto panel = Texture::Create(150, 120, "panel");
            for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 150; ++x)
                    panel->SetPixel8(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(200 - y), 90, 255});
            SpriteAt(panel, {0, 0.2f, 2})->transform().SetLocalScale({panelScale, panelScale, 1});
            for (int i = 0; i < 40; ++i) {
                pulse->color = {1, 0.3f, 0.2f, 0.3f + 0.015f * static_cast<float>(i)};
                rt.Step(0.016);
                pictures[partial ? 1 : 0].push_back(Hash(*display.ReadShownFrame()));
            }
            if (partial) {
                EXPECT_EQ(display.PartialMismatches(), 0u) << "panel scale " << panelScale;
                lastRedrawn = display.LastRedrawnPixels();
            }
            display.Close();
        }
        EXPECT_EQ(pictures[1], pictures[0]) << "panel scale " << panelScale;
        // The column is about 38 by 154 pixels (64 a unit); all but its top lies under the panel.
        EXPECT_GT(lastRedrawn, 0u);
        EXPECT_LT(lastRedrawn, 38u * 154u / 4) << "panel scale " << panelScale;
    }
}
