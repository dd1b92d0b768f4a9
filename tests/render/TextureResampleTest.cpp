// The software renderer draws pictures 1:1 from copies resampled to their size on screen. The copy
// must be the area average of bilinear samples with premultiplied alpha, whatever the ratio.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Display.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

// The plain form of the filter: every output pixel sums its n by n bilinear samples directly.
Rgba8 Reference(const Texture& t, RectInt src, int w, int h, int x, int y) {
    const float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
    const int nx = std::clamp(static_cast<int>(std::ceil(sx)), 1, 4),
              ny = std::clamp(static_cast<int>(std::ceil(sy)), 1, 4);
    double acc[4] = {0, 0, 0, 0};
    auto fetch = [&](int px, int py, double weight) {
        px = std::clamp(px, src.x, src.x + src.w - 1);
        py = std::clamp(py, src.y, src.y + src.h - 1);
        const Rgba8 c = t.GetPixel8(px, py);
        const double a = c.a * weight;
        acc[0] += c.r * a;
        acc[1] += c.g * a;
        acc[2] += c.b * a;
        acc[3] += a;
    };
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const float fx = src.x + (x + (i + 0.5f) / nx) * sx - 0.5f;
            const float fy = src.y + (y + (j + 0.5f) / ny) * sy - 0.5f;
            const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            const float tx = fx - ix, ty = fy - iy;
            fetch(ix, iy, (1 - tx) * (1 - ty));
            fetch(ix + 1, iy, tx * (1 - ty));
            fetch(ix, iy + 1, (1 - tx) * ty);
            fetch(ix + 1, iy + 1, tx * ty);
        }
    }
    Rgba8 out;
    if (acc[3] > 0) {
        out.r = static_cast<uint8_t>(std::clamp(acc[0] / acc[3] + 0.5, 0.0, 255.0));
        out.g = static_cast<uint8_t>(std::clamp(acc[1] / acc[3] + 0.5, 0.0, 255.0));
        out.b = static_cast<uint8_t>(std::clamp(acc[2] / acc[3] + 0.5, 0.0, 255.0));
    }
    out.a = static_cast<uint8_t>(std::clamp(acc[3] / (nx * ny) + 0.5, 0.0, 255.0));
    return out;
}

struct ResampleCase {
    const char* name;
    RectInt src;  // empty: the whole picture
    int w, h;
};

class TextureResample : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(TextureResample, MatchesTheDirectFilterWithinOneStep) {
    // Noise with holes of full transparency, so premultiplication and the edges both matter.
    auto tex = Texture::Create(61, 37, "noise");
    Random::Seed(11);
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x) {
            const auto v = [&] { return static_cast<uint8_t>(Random::Range(0, 256)); };
            const uint8_t a = (x * 7 + y * 3) % 5 == 0 ? 0 : v();
            tex->SetPixel8(x, y, {v(), v(), v(), a});
        }
    const ResampleCase c = GetParam();
    auto out = tex->Resampled(c.src, c.w, c.h);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width(), c.w);
    ASSERT_EQ(out->height(), c.h);
    const RectInt src = c.src.Empty() ? RectInt{0, 0, tex->width(), tex->height()} : c.src;
    int worst = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const Rgba8 want = Reference(*tex, src, c.w, c.h, x, y);
            const Rgba8 got = out->GetPixel8(x, y);
            worst = std::max({worst, std::abs(want.a - got.a)});
            // Colour under (almost) no coverage is not seen; compare it where it shows.
            if (want.a >= 8)
                worst = std::max(
                    {worst, std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b)});
        }
    EXPECT_LE(worst, 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Ratios, TextureResample,
                         ::testing::Values(ResampleCase{"half", {}, 30, 18},
                                           ResampleCase{"third", {}, 20, 12}, ResampleCase{"tiny", {}, 5, 3},
                                           ResampleCase{"double", {}, 122, 74},
                                           ResampleCase{"uneven", {}, 45, 50},
                                           ResampleCase{"part", {7, 5, 20, 16}, 13, 29},
                                           ResampleCase{"one column", {3, 0, 1, 37}, 4, 9}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST(TextureResampleWindow, APartIsThatPartOfTheWholeCopy) {
    auto tex = Texture::Create(50, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x)
            tex->SetPixel8(x, y, {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 8), 90, 200});
    auto whole = tex->Resampled({}, 120, 70);
    for (const RectInt window :
         {RectInt{0, 0, 120, 70}, RectInt{30, 10, 50, 40}, RectInt{119, 69, 1, 1}, RectInt{100, 0, 40, 70}}) {
        auto part = tex->Resampled({}, 120, 70, window);
        ASSERT_TRUE(part);
        const int w = std::min(window.w, 120 - window.x);
        ASSERT_EQ(part->width(), w);
        ASSERT_EQ(part->height(), window.h);
        for (int y = 0; y < part->height(); ++y)
            for (int x = 0; x < part->width(); ++x)
                ASSERT_EQ(part->GetPixel8(x, y), whole->GetPixel8(window.x + x, window.y + y))
                    << window.x << "," << window.y;
    }
}

// A big picture is made in bands of rows side by side: the same bytes as made a row at a time.
TEST(TextureResampleWindow, ABigPictureMadeInBandsIsTheSameAsRowByRow) {
    auto tex = Texture::Create(700, 420);
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 700; ++x)
            tex->SetPixel8(
                x, y,
                {static_cast<uint8_t>(x * 7 + y), static_cast<uint8_t>(y * 3), static_cast<uint8_t>(x ^ y),
                 static_cast<uint8_t>(x % 5 == 0 ? 0 : 128 + (x + y) % 128)});
    for (const auto& [w, h] : {std::pair{530, 333}, std::pair{1400, 840}, std::pair{281, 977}}) {
        auto whole = tex->Resampled({3, 2, 690, 410}, w, h);
        ASSERT_TRUE(whole);
        for (int y = 0; y < h; ++y) {
            auto row = tex->Resampled({3, 2, 690, 410}, w, h, {0, y, w, 1});
            ASSERT_TRUE(row);
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(row->GetPixel8(x, 0), whole->GetPixel8(x, y)) << w << " " << x << "," << y;
        }
    }
}

// A small offscreen display, for the renderer the card copies belong to.
class TextureResampleCache : public ::testing::Test {
  protected:
    void SetUp() override {
        DisplayOptions o;
        o.headless = true;
        o.width = 64;
        o.height = 64;
        ASSERT_TRUE(display.Open(rt, o));
    }
    void TearDown() override { display.Close(); }
    Runtime rt;
    Display display;
};

TEST_F(TextureResampleCache, TheCardCopyIsReusedUntilThePixelsChange) {
    auto tex = Texture::Create(40, 40);
    tex->Fill({1, 0, 0, 1});
    SDL_Texture* a = tex->ResampledGpuTexture(display.Renderer(), {}, 20, 20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(tex->ResampledGpuTexture(display.Renderer(), {}, 20, 20), a);
    EXPECT_NE(tex->ResampledGpuTexture(display.Renderer(), {}, 21, 20), a);
    tex->SetPixel(0, 0, {0, 1, 0, 1});
    SDL_Texture* b = tex->ResampledGpuTexture(display.Renderer(), {}, 20, 20);
    ASSERT_NE(b, nullptr);
    // The old copy was let go; the new one holds the new pixels.
    int w = 0, h = 0;
    ASSERT_EQ(SDL_QueryTexture(b, nullptr, nullptr, &w, &h), 0);
    EXPECT_EQ(w, 20);
}

// A screen change lets go of the copies only the screens before drew: those drawn since the mark
// stay (and are reused), the others are freed and made again when drawn again.
TEST_F(TextureResampleCache, CopiesNotDrawnSinceAMarkAreLetGo) {
    auto old = Texture::Create(64, 64);
    auto kept = Texture::Create(64, 64);
    SDL_Texture* oldCopy = old->ResampledGpuTexture(display.Renderer(), {}, 100, 100);
    ASSERT_NE(oldCopy, nullptr);
    const uint64_t mark = Texture::ResampledUseMark();
    SDL_Texture* keptCopy = kept->ResampledGpuTexture(display.Renderer(), {}, 100, 100);
    ASSERT_NE(keptCopy, nullptr);
    const size_t before = Texture::ResampledBytes();
    EXPECT_EQ(Texture::DropResampledUnusedSince(mark), size_t{100 * 100 * 4});
    EXPECT_EQ(Texture::ResampledBytes(), before - 100 * 100 * 4);
    EXPECT_EQ(kept->ResampledGpuTexture(display.Renderer(), {}, 100, 100), keptCopy);
    EXPECT_NE(old->ResampledGpuTexture(display.Renderer(), {}, 100, 100), nullptr);
    EXPECT_EQ(Texture::ResampledBytes(), before);
    // Nothing drawn since the newest mark: both go.
    EXPECT_EQ(Texture::DropResampledUnusedSince(Texture::ResampledUseMark()), size_t{2 * 100 * 100 * 4});
    EXPECT_EQ(Texture::ResampledBytes(), before - 2 * 100 * 100 * 4);
}

// A picture drawn at a new size in every frame (a zoom) or with a new part of it on the screen in
// every frame (sliding in past an edge) keeps the copy of the step it is at, not one of every step;
// a copy it still draws in the same frame, another part of it and other pictures stay.
TEST_F(TextureResampleCache, APictureChangingSizeKeepsTheCopyOfItsStepNow) {
    struct Step {
        int size;
        RectInt window;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"growing", {{80, {}}, {84, {}}, {88, {}}, {92, {}}, {96, {}}, {100, {}}}},
        {"sliding in", {{100, {0, 0, 100, 20}}, {100, {0, 0, 100, 40}}, {100, {0, 0, 100, 60}}, {100, {}}}},
    };
    SDL_Renderer* r = display.Renderer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto moving = Texture::Create(64, 64);
        auto other = Texture::Create(64, 64);
        const size_t held = Texture::ResampledBytes();
        Texture::BeginDrawnFrame();
        ASSERT_NE(other->ResampledGpuTexture(r, {}, 50, 50), nullptr);
        ASSERT_NE(moving->ResampledGpuTexture(r, {0, 0, 32, 32}, 30, 30), nullptr);  // a part, drawn once
        ASSERT_NE(moving->ResampledGpuTexture(r, {}, 40, 40), nullptr);              // drawn every frame
        for (const Step& step : c.steps) {
            Texture::BeginDrawnFrame();
            // The changing one first: the copy the picture also draws later in the frame stays.
            ASSERT_NE(moving->ResampledGpuTexture(r, {}, step.size, step.size, step.window), nullptr);
            ASSERT_NE(moving->ResampledGpuTexture(r, {}, 40, 40), nullptr);
        }
        Texture::BeginDrawnFrame();  // the frame of the last step ends
        const Step& last = c.steps.back();
        const Step& before = c.steps[c.steps.size() - 2];
        EXPECT_EQ(Texture::ResampledBytes(),
                  held + size_t{50 * 50 + 30 * 30 + 40 * 40} * 4 + size_t(last.size * last.size) * 4);
        EXPECT_TRUE(moving->HasResampledGpuTexture(r, {}, last.size, last.size, last.window));
        EXPECT_FALSE(moving->HasResampledGpuTexture(r, {}, before.size, before.size, before.window));
        EXPECT_TRUE(moving->HasResampledGpuTexture(r, {}, 40, 40));
        EXPECT_TRUE(moving->HasResampledGpuTexture(r, {0, 0, 32, 32}, 30, 30));
        EXPECT_TRUE(other->HasResampledGpuTexture(r, {}, 50, 50));
        // Drawn again at a size it had before: made again, the same as a copy made anew.
        ASSERT_NE(moving->ResampledGpuTexture(r, {}, before.size, before.size, before.window), nullptr);
        EXPECT_TRUE(moving->HasResampledGpuTexture(r, {}, before.size, before.size, before.window));
    }
}

// A picture moving by fractions of a pixel rounds to one of two sizes from frame to frame (a falling
// ring's glow 90x48 or 90x49): both copies stay and are drawn again, none is made anew; a step of
// two pixels still lets the old copy go.
TEST_F(TextureResampleCache, APictureRoundedToTwoSizesKeepsBoth) {
    SDL_Renderer* r = display.Renderer();
    auto glow = Texture::Create(64, 32);
    Texture::BeginDrawnFrame();
    SDL_Texture* tall = glow->ResampledGpuTexture(r, {}, 90, 49);
    ASSERT_NE(tall, nullptr);
    Texture::BeginDrawnFrame();
    SDL_Texture* low = glow->ResampledGpuTexture(r, {}, 90, 48);
    ASSERT_NE(low, nullptr);
    for (int frame = 0; frame < 6; ++frame) {
        Texture::BeginDrawnFrame();
        EXPECT_EQ(glow->ResampledGpuTexture(r, {}, 90, frame % 2 ? 48 : 49), frame % 2 ? low : tall) << frame;
    }
    Texture::BeginDrawnFrame();
    EXPECT_TRUE(glow->HasResampledGpuTexture(r, {}, 90, 48));
    EXPECT_TRUE(glow->HasResampledGpuTexture(r, {}, 90, 49));
    ASSERT_NE(glow->ResampledGpuTexture(r, {}, 90, 46), nullptr);  // last drawn: 90x48
    Texture::BeginDrawnFrame();
    EXPECT_FALSE(glow->HasResampledGpuTexture(r, {}, 90, 48));
    EXPECT_TRUE(glow->HasResampledGpuTexture(r, {}, 90, 46));
}

// A picture's card copy at its own size goes when the picture was not drawn since a mark (drawn
// scaled for one frame, say, before its resampled copy was made) and comes back with the same
// pixels when it is drawn again; the copies of pictures drawn since stay.
TEST_F(TextureResampleCache, CardCopiesNotDrawnSinceAMarkAreLetGo) {
    SDL_Renderer* r = display.Renderer();
    auto shown = Texture::Create(30, 20);
    auto gone = Texture::Create(40, 10);
    gone->Fill({0.2f, 0.6f, 1.0f, 1.0f});
    gone->SetOpaque(true);
    const size_t held = Texture::CardCopyBytes();
    ASSERT_NE(gone->GpuTexture(r), nullptr);
    const uint64_t mark = Texture::ResampledUseMark();
    SDL_Texture* kept = shown->GpuTexture(r);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(Texture::CardCopyBytes(), held + size_t{30 * 20 + 40 * 10} * 4);
    EXPECT_EQ(Texture::DropCardCopiesUnusedSince(mark), size_t{40 * 10 * 4});
    EXPECT_EQ(Texture::CardCopyBytes(), held + size_t{30 * 20} * 4);
    EXPECT_EQ(shown->GpuTexture(r), kept);
    SDL_Texture* again = gone->GpuTexture(r);
    ASSERT_NE(again, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    const SDL_Rect dst{0, 0, 40, 10};
    ASSERT_EQ(SDL_RenderCopy(r, again, nullptr, &dst), 0);
    auto frame = display.ReadShownFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPixel8(20, 5), (Rgba8{51, 153, 255, 255}));
    shown.reset();
    gone.reset();
    EXPECT_EQ(Texture::CardCopyBytes(), held) << "a picture let go takes its card copy along";
}

// While new copies are not kept (a window's frame drawn only to be read back), a picture not
// resampled yet is drawn from a copy made for that once, the same pixels as a kept one, which goes
// at the next ask; copies already made are drawn and kept.
TEST_F(TextureResampleCache, CopiesMadeWhileNotKeptAreDrawnOnceWithTheSamePixels) {
    SDL_Renderer* r = display.Renderer();
    auto make = [] {
        auto t = Texture::Create(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                t->SetPixel8(x, y, {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255});
        t->SetOpaque(true);
        return t;
    };
    auto drawn = [&](SDL_Texture* t) {
        SDL_SetRenderTarget(r, nullptr);
        const SDL_Rect dst{0, 0, 40, 40};
        EXPECT_EQ(SDL_RenderCopy(r, t, nullptr, &dst), 0);
        return display.ReadShownFrame();
    };
    auto kept = make(), passing = make();
    SDL_Texture* keptCopy = kept->ResampledGpuTexture(r, {}, 40, 40);
    ASSERT_NE(keptCopy, nullptr);
    auto expected = drawn(keptCopy);
    const size_t held = Texture::ResampledBytes();
    EXPECT_TRUE(Texture::SetKeepNewResampledCopies(false));
    SDL_Texture* once = passing->ResampledGpuTexture(r, {}, 40, 40);
    ASSERT_NE(once, nullptr);
    auto got = drawn(once);
    EXPECT_FALSE(passing->HasResampledGpuTexture(r, {}, 40, 40));
    EXPECT_EQ(Texture::ResampledBytes(), held);
    EXPECT_EQ(kept->ResampledGpuTexture(r, {}, 40, 40), keptCopy) << "a copy made before is drawn and kept";
    EXPECT_FALSE(Texture::SetKeepNewResampledCopies(true));
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(got, nullptr);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(got->GetPixel8(x, y), expected->GetPixel8(x, y)) << x << "," << y;
    // Kept again: the next copy stays.
    ASSERT_NE(passing->ResampledGpuTexture(r, {}, 40, 40), nullptr);
    EXPECT_TRUE(passing->HasResampledGpuTexture(r, {}, 40, 40));
}

TEST_F(TextureResampleCache, AllCopiesTogetherStayWithinTheBudget) {
    std::vector<std::shared_ptr<Texture>> pictures;
    for (int i = 0; i < 12; ++i) pictures.push_back(Texture::Create(64, 64));
    const size_t before = Texture::ResampledBytes();
    SDL_Texture* last = nullptr;
    for (auto& p : pictures) {
        last = p->ResampledGpuTexture(display.Renderer(), {}, 1000, 1000);  // 4 MB each
        ASSERT_NE(last, nullptr);
        EXPECT_LE(Texture::ResampledBytes(), Texture::kResampledBudgetBytes);
    }
    // The newest copy survived the trimming and is reused.
    EXPECT_EQ(pictures.back()->ResampledGpuTexture(display.Renderer(), {}, 1000, 1000), last);
    pictures.clear();
    EXPECT_LE(Texture::ResampledBytes(), before);
}

}  // namespace

namespace {

// A rectangle from a damaged file or table reaches past the picture: only the part on the picture
// is read (the sanitizers catch a read outside it), and a rectangle wholly off it gives a clear copy.
TEST(TextureResampleOutside, RectanglesPastThePictureReadOnlyItsPixels) {
    auto tex = engine::Texture::Create(16, 8, "small");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) tex->SetPixel8(x, y, {200, 100, 50, 255});
    const engine::RectInt rects[] = {
        {0, 0, 4000, 4000},          {-3, -3, 10, 10}, {10, 2, 400, 3}, {-2147483647, 0, 2147483647, 8},
        {2147483000, 0, 2147483, 8},
    };
    for (const engine::RectInt& r : rects) {
        auto copy = tex->Resampled(r, 12, 6);
        ASSERT_TRUE(copy) << r.x << "," << r.y << " " << r.w << "x" << r.h;
        const engine::Rgba8 c = copy->GetPixel8(5, 3);
        const bool onPicture = r.x < 16 && r.y < 8 && static_cast<long long>(r.x) + r.w > 0;
        if (onPicture)
            EXPECT_EQ(c.r, 200) << r.x << "," << r.y;
        else
            EXPECT_EQ(c.a, 0) << r.x << "," << r.y;
    }
}

}  // namespace

#include "engine/core/GameObject.h"
#include "engine/render/DrawHelpers.h"

namespace {

// A 9-sliced sprite with a border from a damaged file (huge, not a number, negative): the slices'
// texture rectangles stay inside the sprite's rectangle and no integer overflows (UBSan watches).
TEST(SlicedOutside, BordersPastTheSpriteStayInsideIt) {
    engine::Runtime rt;
    engine::GameObject* o = engine::GameObject::Create("sliced");
    auto tex = engine::Texture::Create(20, 10, "panel");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const engine::SpriteBorder borders[] = {
        {1e30f, 1e30f, 1e30f, 1e30f}, {nan, 2, nan, 2}, {-5, 3, 1e9f, -1e30f}, {3, 3, 3, 3}};
    for (const engine::SpriteBorder& b : borders) {
        engine::Sprite s(tex, 100.0f);
        s.border = b;
        engine::UiDrawList list;
        engine::draw::Sliced(list, o->transform(), s, {0, 0, 2, 1}, engine::Color::White(), 0.01f);
        for (const engine::ScreenQuad& q : list.quads) {
            EXPECT_GE(q.src.x, 0);
            EXPECT_GE(q.src.y, 0);
            EXPECT_LE(q.src.x + q.src.w, 20);
            EXPECT_LE(q.src.y + q.src.h, 10);
            EXPECT_TRUE(std::isfinite(q.cx) && std::isfinite(q.cy)) << b.left;
        }
    }
}

// A budget set lower (a frame drawn only to be read back) lets older copies go as new ones come;
// the newest always stays, and the budget before is given back to be restored.
TEST_F(TextureResampleCache, ALowerBudgetKeepsTheNewestCopies) {
    const size_t held = Texture::ResampledBytes();
    const size_t lower = held + size_t{2} * 100 * 100 * 4;
    const size_t before = Texture::SetResampledBudget(lower);
    EXPECT_EQ(before, Texture::kResampledBudgetBytes);
    std::vector<std::shared_ptr<Texture>> pictures;
    std::vector<SDL_Texture*> copies;
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(Texture::Create(30, 30));
        copies.push_back(pictures.back()->ResampledGpuTexture(display.Renderer(), {}, 100, 100));
        ASSERT_NE(copies.back(), nullptr);
        EXPECT_LE(Texture::ResampledBytes(), Texture::ResampledBudget());
    }
    EXPECT_FALSE(pictures[0]->HasResampledGpuTexture(display.Renderer(), {}, 100, 100));
    EXPECT_FALSE(pictures[1]->HasResampledGpuTexture(display.Renderer(), {}, 100, 100));
    EXPECT_TRUE(pictures[2]->HasResampledGpuTexture(display.Renderer(), {}, 100, 100));
    EXPECT_EQ(pictures[3]->ResampledGpuTexture(display.Renderer(), {}, 100, 100), copies[3]);
    EXPECT_EQ(Texture::SetResampledBudget(before), lower);
    pictures.clear();
    EXPECT_EQ(Texture::ResampledBytes(), held);
}

}  // namespace
