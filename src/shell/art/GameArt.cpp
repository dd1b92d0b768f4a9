/*
 * Paints the game's pictures in code and hands them out as sprites. Each Draw function returns a
 * fresh texture, built up from layers in which later fills cover earlier ones. AddPictures is the
 * single list that ties a painter to its sprite slot and its cache name; the public constructor
 * runs that list in parallel, while CacheAhead turns it into separate steps. On both paths the
 * pictures go through MakeSprite and so through ArtCache, and the ring colours must be set before
 * any painter runs. The getters at the end return references into the GameArt object and answer
 * unknown ids with a fallback.
 */
#include "shell/art/GameArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ParallelFor.h"
#include "engine/render/Paint.h"
#include "shell/art/ArtCache.h"
#include "shell/art/RingPalette.h"

using engine::Color;
using engine::Sprite;
using engine::SpriteBorder;
using engine::Texture;
using engine::Vector2;
using namespace engine::paint;

namespace {

using TexPtr = std::shared_ptr<Texture>;

// Draws a picture, or reads it back from the art cache when an earlier start drew it.
Sprite MakeSprite(const std::function<TexPtr()>& draw, const std::string& name, SpriteBorder border = {},
                  float ppu = GameArt::kPixelsPerUnit) {
    // The painter runs only when the cache has no usable file. The "game." prefix must match the
    // key that Batch::Steps asks about, or the steps would test for one file and write another.
    return ArtCache::GetSprite("game." + name, [&] {
        const TexPtr t = draw();
        Sprite s(t, ppu);
        s.name = name;
        s.border = border;
        t->SetName(name);
        return s;
    });
}

}  // namespace

// Pictures to read or paint, then made together, side by side on the machine's cores (or one at a
// time, ahead of the game: CacheAhead).
class GameArt::Batch {
  public:
    // `out` is not owned and is written later, so it must stay valid until Run returns or the last
    // step is gone. `name` is also the cache key, so two jobs with the same name would end up
    // sharing one picture.
    void Add(Sprite* out, std::function<TexPtr()> draw, std::string name, SpriteBorder border = {},
             float ppu = GameArt::kPixelsPerUnit) {
        jobs_.push_back({out, std::move(draw), std::move(name), border, ppu});
    }

    // The jobs may run at the same time, so each writes only to its own slot and the painters may
    // only read what they share, such as the ring colours.
    void Run() {
        if (jobs_.empty()) return;
        // Reading a picture back from the cache is quick, painting one is not: up to eight at once.
        engine::ParallelFor(jobs_.size(), 8, [this](size_t i) {
            Job& j = jobs_[i];
            *j.out = MakeSprite(j.draw, j.name, j.border, j.ppu);
        });
        // Clearing here, like the constructor's use of a sprite right after Run, relies on
        // ParallelFor returning only when all jobs are done.
        jobs_.clear();
    }

    // One step a picture, each made into the art cache and into its place.
    std::vector<std::function<void()>> Steps() {
        // Each step copies its job, because the list is emptied before any step runs.
        std::vector<std::function<void()>> steps;
        for (Job& j : jobs_)
            steps.push_back([j] {
                // The question is asked when the step runs, not when the list is built, so a
                // picture cached in the meantime is skipped and its slot stays empty. With the
                // cache closed LacksSprite is false, and the step does nothing.
                if (ArtCache::LacksSprite("game." + j.name))
                    *j.out = MakeSprite(j.draw, j.name, j.border, j.ppu);
            });
        jobs_.clear();
        return steps;
    }

  private:
    struct Job {
        // Points into a GameArt object, which has to outlive the job.
        Sprite* out;
        std::function<TexPtr()> draw;
        std::string name;
        SpriteBorder border;
        float ppu;
    };
    std::vector<Job> jobs_;
};

namespace {

Vector2 Centre(const Texture& t) {
    return {t.width() * 0.5f, t.height() * 0.5f};
}

// A vertical gradient from `top` to `bottom` over [y0, y1].
Shader Vertical(Color top, Color bottom, float y0, float y1) {
    // The lower limit of 1 keeps a range without height from dividing by zero. With y0 = 4 and y1
    // = 60, a point at y = 32 gets (32 - 4) / 56 = 0.5, an even mix.
    return [=](Vector2 p) { return Mix(top, bottom, (p.y - y0) / std::max(1.0f, y1 - y0)); };
}

// ---- rings ------------------------------------------------------------------------------------

// The ten marks, one per colour, so the types differ in shape as well.
float Mark(int mark, Vector2 p, Vector2 c, float r) {
    // Like the other shapes here, a mark is a signed distance: below zero inside, above zero
    // outside. Subtracting a number therefore grows a shape, adding one shrinks it, Union joins
    // two and Intersect keeps their overlap.
    switch (mark) {
        case 0:
            return Circle(p, c, r * 0.78f);
        case 1:
            // A triangle reaches twice as far from its centre to a corner as to a side. Moving it
            // by 0.15 r (2.25 pixels at r = 15) evens out the space above and below.
            return Polygon(p, RegularPolygon({c.x, c.y + r * 0.15f}, r * 1.08f, 3, -90.0f));
        case 2:
            return Box(p, c, {r * 0.7f, r * 0.7f}, 2.0f);
        case 3:
            return Polygon(p, RegularPolygon(c, r * 1.0f, 4, -90.0f));
        case 4:
            return Polygon(p, StarPoints(c, r * 1.12f, r * 0.5f, 5));
        case 5:
            return Union(Box(p, c, {r * 0.95f, r * 0.3f}, 1.5f), Box(p, c, {r * 0.3f, r * 0.95f}, 1.5f));
        case 6:
            return Polygon(p, RegularPolygon(c, r * 0.95f, 6, 0.0f));
        case 7: {
            // Half the extent of the cross in each direction: at r = 15 its strokes run 10.2
            // pixels out from the centre along both axes.
            const float k = r * 0.68f;
            return Union(Segment(p, {c.x - k, c.y - k}, {c.x + k, c.y + k}, r * 0.26f),
                         Segment(p, {c.x - k, c.y + k}, {c.x + k, c.y - k}, r * 0.26f));
        }
        case 8:
            return Outline(Circle(p, c, r * 0.62f), r * 0.24f);
        default:
            // Two upright bars, for mark 9 and for any number without a case of its own.
            return Union(Box(p, {c.x - r * 0.42f, c.y}, {r * 0.2f, r * 0.82f}, 1.5f),
                         Box(p, {c.x + r * 0.42f, c.y}, {r * 0.2f, r * 0.82f}, 1.5f));
    }
}

// A glossy ring seen from the side: a tube with a light top, a deep underside, a highlight
// streak and the type's mark on its face. `hueAt` gives a colour per x (the special ring).
TexPtr DrawTorus(Color base, const std::function<float(Vector2)>& mark,
                 const std::function<Color(float)>& hueAt) {
    // Other code counts on this size: AddPictures places the marks at {88, 42}, two pixels below
    // the middle, and DrawItemIcon halves the ring to 88 by 40. Change them together.
    const int W = 176, H = 80;
    auto t = Texture::Create(W, H);
    const Vector2 c{W * 0.5f, H * 0.5f};
    // Leaves a margin for the shadow and the rim. The corner radius used below equals half the
    // height, 37, which makes the ends full half circles.
    const Vector2 half{W * 0.5f - 2.0f, H * 0.5f - 3.0f};
    auto body = [=](Vector2 p) { return Box(p, c, half, half.y); };
    // Holds references to the parameters, so it may be used only while this call runs. When
    // `hueAt` is set, `base` has no say in the body's colour; x is passed as a share of the width.
    auto baseAt = [&](Vector2 p) { return hueAt ? hueAt(p.x / W) : base; };
    // Soft shadow below, so stacked rings read as separate pieces.
    Fill(
        *t,
        [=](Vector2 p) {
            // Moved down 2.5 pixels the shape ends at 40 + 2.5 + 37 = 79.5, just inside the 80
            // rows; a larger shift would be cut off.
            return Box(p, {c.x, c.y + 2.5f}, half, half.y);
        },
        Color{0, 0, 0, 0.35f});
    Fill(*t, body, [=](Vector2 p) {
        const Color b = baseAt(p);
        const float v = (p.y - (c.y - half.y)) / (half.y * 2.0f);  // 0 top, 1 bottom
        // Both branches give the plain colour at v = 0.35, so there is no visible step between
        // them. The top edge is lightened by 0.38 and the bottom edge darkened by 0.5.
        Color col =
            v < 0.35f ? Lighten(b, 0.38f * (0.35f - v) / 0.35f) : Darken(b, 0.5f * (v - 0.35f) / 0.65f);
        // The fifth power keeps the shading to the ends: halfway out (dx = 0.5) it darkens by
        // about 0.01, at 0.9 by about 0.18 and at the very end by 0.3.
        const float dx = std::fabs(p.x - c.x) / half.x;
        col = Darken(col, 0.3f * std::pow(dx, 5.0f));
        return col;
    });
    // A darker seam across the middle of the tube's face suggests the inner hole's edge.
    Fill(
        *t, [=](Vector2 p) { return Intersect(body(p), std::fabs(p.y - (c.y + 9.0f)) - 1.2f); },
        [=](Vector2 p) { return WithAlpha(Darken(baseAt(p), 0.45f), 0.35f); });
    // Highlights: a long streak near the top and a small bright glint.
    Fill(
        *t,
        [=](Vector2 p) {
            return Ellipse(p, {c.x - 10.0f, c.y - 22.0f}, {W * 0.33f, 6.5f});
        },
        [=](Vector2 p) {
            // Opacity falls from 0.58 at x = 78 to 0.08 about 58 pixels to either side. The clamp
            // stops the slope from going negative beyond that.
            return Color{
                1, 1, 1,
                0.5f * std::clamp(1.0f - std::fabs(p.x - c.x + 10.0f) / (W * 0.33f), 0.0f, 1.0f) + 0.08f};
        });
    Fill(
        *t,
        [=](Vector2 p) {
            return Circle(p, {c.x - W * 0.3f, c.y - 20.0f}, 4.0f);
        },
        Color{1, 1, 1, 0.75f});
    // Rim.
    Fill(
        *t, [=](Vector2 p) { return Outline(body(p), 1.1f); },
        [=](Vector2 p) { return WithAlpha(Darken(baseAt(p), 0.55f), 0.85f); });
    // The mark: white with a dark edge, or dark with a light edge on the light colours, so it
    // stands out on every ring.
    if (mark) {
        // Brightness as the eye weighs it, green most and blue least. A ring with `hueAt` always
        // takes the white mark: its base is plain white, which would otherwise count as light and
        // select the dark ink. The error ring's grey comes to about 0.45 and gets white as well.
        const float luma = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
        const bool light = !hueAt && luma > 0.62f;
        const Color ink = light ? Color{0.1f, 0.1f, 0.22f, 0.95f} : Color{1, 1, 1, 0.97f};
        const Color edge = light ? Color{1, 1, 1, 0.5f} : Color{0.05f, 0.05f, 0.1f, 0.55f};
        // The same mark grown by 2.2 pixels goes down first, so the ink painted over it leaves an
        // edge of that width all round.
        Fill(
            *t, [=](Vector2 p) { return mark(p) - 2.2f; }, edge);
        Fill(*t, mark, ink);
    }
    return t;
}

TexPtr DrawGoldGlow() {
    const int W = 240, H = 130;
    auto t = Texture::Create(W, H);
    const Vector2 c = Centre(*t);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Distance from the centre, scaled so that d = 1 falls on the ellipse touching all
            // four sides.
            const float dx = (x + 0.5f - c.x) / (W * 0.5f), dy = (y + 0.5f - c.y) / (H * 0.5f);
            const float d = std::sqrt(dx * dx + dy * dy);
            // Beyond the ellipse 1 - d is negative, and a fractional power of it would not be a
            // number. Inside, the opacity is capped at 1 out to about d = 0.18 and has dropped to
            // about 0.58 at d = 0.5.
            if (d < 1.0f)
                t->BlendPixel(x, y,
                              Color{1.0f, 0.8f, 0.2f, std::min(1.0f, 1.25f * std::pow(1.0f - d, 1.1f))});
        }
    const Vector2 sparks[] = {{30, 28}, {206, 36}, {190, 104}, {46, 100}, {120, 14}};
    for (Vector2 s : sparks) {
        Fill(
            *t, [=](Vector2 p) { return Polygon(p, StarPoints(s, 11, 2.2f, 4)); },
            Color{1.0f, 0.97f, 0.8f, 0.95f});
    }
    return t;
}

// ---- stage ------------------------------------------------------------------------------------

// The night sky: its colours change only from top to bottom and its stars wrap round the sides,
// so copies side by side meet without a seam (SkyFill lays them over any window shape).
TexPtr DrawBackground() {
    const int W = 400, H = 640;
    auto t = Texture::Create(W, H);
    const Color top = Hex(0x2B1B61), mid = Hex(0x18215A), bottom = Hex(0x0A1A33);
    for (int y = 0; y < H; ++y) {
        // The two blends meet at `mid` when v = 0.5. At v = 0.25 the row is an even mix of `top`
        // and `mid`.
        const float v = static_cast<float>(y) / H;
        const Color row = v < 0.5f ? Mix(top, mid, v * 2.0f) : Mix(mid, bottom, (v - 0.5f) * 2.0f);
        for (int x = 0; x < W; ++x) t->SetPixel(x, y, row);
    }
    // A fixed seed gives the same sky each time it is painted. The unsigned arithmetic wraps by
    // design, and bits 8 to 23 are scaled to a number from 0 to 1.
    uint32_t seed = 12345;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 90; ++i) {
        // The braces guarantee that x is drawn before y. Each star takes exactly four numbers from
        // the sequence, so one more or one less would move all the stars after it. Stars stay in
        // the upper 90% of the picture.
        const Vector2 at{rnd() * W, rnd() * H * 0.9f};
        const float r = 0.6f + rnd() * 1.3f;
        const float a = 0.25f + rnd() * 0.6f;
        // A star near a side shows again past the other, where the next copy begins.
        for (float shift : {-static_cast<float>(W), 0.0f, static_cast<float>(W)}) {
            const Vector2 s{at.x + shift, at.y};
            // The limit of 4 r is wider than the glow's radius of 3 r, so a copy whose light still
            // reaches the picture is kept. With r = 1.5, a star at x = 398 has its left copy at
            // -2, which is painted, and its right copy at 798, which is skipped.
            if (s.x < -r * 4.0f || s.x > W + r * 4.0f) continue;
            Glow(*t, s, r * 3.0f, Color{0.8f, 0.85f, 1.0f, a * 0.35f});
            // A star covers nothing beyond its radius and half a pixel: only its box is looked at.
            const int reach = static_cast<int>(std::ceil(r * 0.6f)) + 2;
            // The box is cut to the picture's sides. For r = 1.5 the reach is 3, so a copy at x =
            // -2 covers columns 0 and 1.
            const int x0 = std::max(0, static_cast<int>(std::floor(s.x)) - reach);
            const int x1 = std::min(W, static_cast<int>(std::floor(s.x)) + reach + 1);
            // The glow may reach into the picture while the disc itself lies wholly outside, which
            // leaves no columns to fill.
            if (x1 <= x0) continue;
            FillWithin(
                *t, [=](Vector2 p) { return Circle(p, s, r * 0.6f); },
                [a](Vector2) {
                    return Color{1, 1, 1, a};
                },
                {x0, static_cast<int>(std::floor(s.y)) - reach, x1 - x0, reach * 2 + 1});
        }
    }
    return t;
}

TexPtr DrawBucketGlass() {
    const int W = 90, H = 160;
    auto t = Texture::Create(W, H);
    auto shape = [=](Vector2 p) {
        // Rounded at the bottom, nearly square at the open top.
        return Union(Box(p, {W * 0.5f, H * 0.5f + 2}, {W * 0.5f - 2, H * 0.5f - 4}, 20.0f),
                     Box(p, {W * 0.5f, H * 0.3f}, {W * 0.5f - 2, H * 0.3f - 2}, 4.0f));
    };
    Fill(*t, shape, [=](Vector2 p) {
        // The glass thickens downwards, from an opacity of 0.06 at the top to 0.16 at the bottom.
        const float v = p.y / H;
        return Color{0.75f, 0.88f, 1.0f, 0.06f + 0.1f * v};
    });
    Fill(
        *t, [=](Vector2 p) { return Outline(shape(p), 1.6f); }, Color{0.82f, 0.93f, 1.0f, 0.55f});
    // The glass's reflections: a broad stripe on the left, a thin one on the right.
    Fill(
        *t,
        [=](Vector2 p) {
            // The stripe is deliberately longer than the picture; the glass shape, shrunk by 4
            // pixels, cuts it to length and keeps it off the outline.
            return Intersect(shape(p) + 4, Box(p, {11, H * 0.5f}, {2.5f, H}));
        },
        Color{1, 1, 1, 0.32f});
    Fill(
        *t,
        [=](Vector2 p) {
            return Intersect(shape(p) + 4, Box(p, {W - 9.0f, H * 0.5f}, {1.0f, H}));
        },
        Color{1, 1, 1, 0.22f});
    // The rim of the opening.
    Fill(
        *t,
        [=](Vector2 p) {
            return Outline(Ellipse(p, {W * 0.5f, 5.0f}, {W * 0.5f - 3, 3.5f}), 1.0f);
        },
        Color{0.9f, 0.97f, 1.0f, 0.6f});
    return t;
}

TexPtr DrawBucketCover() {
    const int W = 180, H = 140;
    auto t = Texture::Create(W, H);
    const Vector2 c = Centre(*t);
    auto hood = [=](Vector2 p) {
        // One box with wide corners for the top and a lower one with tighter corners for the
        // bottom, as in the bucket's glass but the other way up. Together they span rows 3 to 137.
        return Union(Box(p, {c.x, c.y - 8}, {W * 0.5f - 3, H * 0.5f - 11}, 34.0f),
                     Box(p, {c.x, c.y + 20}, {W * 0.5f - 3, H * 0.5f - 23}, 10.0f));
    };
    Fill(
        *t,
        [=](Vector2 p) {
            // Looking the shape up 4 pixels higher moves the picture of it 4 pixels down, which
            // makes the shadow.
            return hood({p.x, p.y - 4});
        },
        Color{0, 0, 0, 0.4f});
    Fill(*t, hood, Vertical(Hex(0x5468B8), Hex(0x1E2650), 4, H - 4));
    Fill(
        *t,
        [=](Vector2 p) {
            return Ellipse(p, {c.x - 14, 26}, {54, 12});
        },
        Color{1, 1, 1, 0.22f});
    // The slot the rings drop from, and an arrow showing the way.
    Fill(
        *t,
        [=](Vector2 p) {
            return Box(p, {c.x, H - 16.0f}, {W * 0.5f - 20, 7}, 6);
        },
        Hex(0x0B1030));
    Fill(
        *t,
        [=](Vector2 p) {
            // A thin light inside the slot: 6 pixels shorter at each end and 4 rows high against
            // the slot's 14.
            return Box(p, {c.x, H - 16.0f}, {W * 0.5f - 26, 2}, 2);
        },
        Color{0.3f, 0.95f, 1.0f, 0.7f});
    // The flat side is at row 58 and the tip at row 82, so it points down and ends well above the
    // slot, which begins at row 117.
    const auto arrow = std::vector<Vector2>{{c.x - 18, 58}, {c.x + 18, 58}, {c.x, 82}};
    Fill(
        *t, [=](Vector2 p) { return Polygon(p, arrow); }, Color{0.6f, 0.95f, 1.0f, 0.85f});
    Fill(
        *t, [=](Vector2 p) { return Outline(hood(p), 1.4f); }, Color{0.6f, 0.72f, 1.0f, 0.9f});
    return t;
}

TexPtr DrawGate(bool on) {
    const int W = 180, H = 40;
    auto t = Texture::Create(W, H);
    const Vector2 c = Centre(*t);
    // Both states use the same bar, so swapping the pictures does not move or resize the gate.
    auto bar = [=](Vector2 p) { return Box(p, c, {W * 0.5f - 8, 9}, 9); };
    if (on) {
        // The glow's radius of 90 is far more than the 40 rows, so it is cut off above and below
        // and spreads mainly sideways.
        Glow(*t, c, W * 0.5f, Color{0.2f, 0.9f, 1.0f, 0.5f}, 1.5f);
        Fill(*t, bar, Vertical(Hex(0x9BFBFF), Hex(0x00A8D6), c.y - 9, c.y + 9));
        Fill(
            *t,
            [=](Vector2 p) {
                return Box(p, {c.x, c.y - 3}, {W * 0.5f - 16, 2}, 2);
            },
            Color{1, 1, 1, 0.8f});
    } else {
        Fill(*t, bar, Hex(0x2E3350));
        Fill(
            *t,
            [=](Vector2 p) {
                // Points with equal x + y share a value, which gives diagonal stripes. The result
                // runs from -8 to 8, and the test below keeps the part within 3 of zero: 6 of
                // every 16 pixels along a row. The added 400 is 25 whole periods, so it does not
                // shift the pattern.
                const float stripe = std::fmod(p.x + p.y + 400.0f, 16.0f) - 8.0f;
                return Intersect(bar(p) + 2, std::fabs(stripe) - 3.0f);
            },
            Color{0.45f, 0.48f, 0.6f, 0.6f});
        Fill(
            *t, [=](Vector2 p) { return Outline(bar(p), 1.0f); }, Color{0.5f, 0.55f, 0.7f, 0.7f});
    }
    return t;
}

// Callers slice this picture, so their borders must cover the 2 pixel margin plus `radius`, or the
// corners would stretch. The bucket base has 2 + 26 = 28 against 30, the panel 30 against 34 and
// the inset panel 18 against 20.
TexPtr DrawRoundPanel(int size, float radius, Color top, Color bottom, Color border, float borderAlpha) {
    auto t = Texture::Create(size, size);
    const Vector2 c = Centre(*t);
    auto shape = [=](Vector2 p) { return Box(p, c, {size * 0.5f - 2, size * 0.5f - 2}, radius); };
    Fill(*t, shape, Vertical(top, bottom, 2, size - 2.0f));
    Fill(
        *t, [=](Vector2 p) { return Intersect(Outline(shape(p) + 4.0f, 0.8f), p.y - size * 0.5f); },
        Color{1, 1, 1, 0.12f});
    Fill(
        *t, [=](Vector2 p) { return Outline(shape(p), 1.3f); }, WithAlpha(border, borderAlpha));
    return t;
}

TexPtr DrawBorderLine() {
    const int W = 12, H = 128;
    auto t = Texture::Create(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float v = static_cast<float>(y) / H;
            // Fades both ends over a sixth of the height, about 21 rows; in between the factor is
            // capped at 1.
            const float fade = std::min(1.0f, std::min(v, 1.0f - v) * 6.0f);
            // Measured from pixel centres, so columns 5 and 6 are both 0.5 from the middle and
            // form a bright core two pixels wide. The halo beside it starts at about 0.135 in
            // columns 4 and 7 and is almost gone at the sides.
            const float d = std::fabs(x + 0.5f - W * 0.5f);
            const float a = (d < 1.0f ? 0.55f : 0.18f * std::max(0.0f, 1.0f - d / (W * 0.5f))) * fade;
            t->SetPixel(x, y, Color{0.7f, 0.82f, 1.0f, a});
        }
    return t;
}

TexPtr DrawMover(bool extended) {
    const int W = 200, H = 240;
    auto t = Texture::Create(W, H);
    // The flag changes colours, the panel's opacity and the star on the plate. The outline stays
    // the same, which lets AddPictures give both movers the same slicing.
    const Color plateTop = extended ? Hex(0xFFE082) : Hex(0xB0C4EE);
    const Color plateBottom = extended ? Hex(0xB8860B) : Hex(0x4A5A8C);
    const Color rail = extended ? Color{1.0f, 0.85f, 0.4f, 0.85f} : Color{0.7f, 0.8f, 1.0f, 0.75f};
    // A faint back panel, two rails and a heavy base plate.
    Fill(
        *t,
        [=](Vector2 p) {
            return Box(p, {W * 0.5f, H * 0.5f - 16}, {W * 0.5f - 26, H * 0.5f - 24}, 14);
        },
        Color{0.6f, 0.75f, 1.0f, extended ? 0.1f : 0.08f});
    // The rails stand 22 pixels in from either side, each with a thin light strip just left of its
    // middle.
    for (float x : {22.0f, W - 22.0f}) {
        Fill(
            *t,
            [=](Vector2 p) {
                return Box(p, {x, H * 0.5f - 10}, {5, H * 0.5f - 14}, 5);
            },
            rail);
        Fill(
            *t,
            [=](Vector2 p) {
                return Box(p, {x - 1.5f, H * 0.5f - 10}, {1.2f, H * 0.5f - 20}, 1);
            },
            Color{1, 1, 1, 0.45f});
    }
    // Covers rows 200 to 236, the same range the gradient below runs over. The shadow, 3 rows
    // lower, still ends inside the picture at 239.
    auto plate = [=](Vector2 p) { return Box(p, {W * 0.5f, H - 22.0f}, {W * 0.5f - 4, 18}, 14); };
    Fill(
        *t,
        [=](Vector2 p) {
            return plate({p.x, p.y - 3});
        },
        Color{0, 0, 0, 0.35f});
    Fill(*t, plate, Vertical(plateTop, plateBottom, H - 40.0f, H - 4.0f));
    Fill(
        *t,
        [=](Vector2 p) {
            return Box(p, {W * 0.5f, H - 33.0f}, {W * 0.5f - 20, 2.5f}, 2);
        },
        Color{1, 1, 1, 0.45f});
    if (extended) {
        Fill(
            *t,
            [=](Vector2 p) {
                return Polygon(p, StarPoints({W * 0.5f, H - 21.0f}, 11, 5, 5));
            },
            Color{1, 1, 1, 0.9f});
    }
    Fill(
        *t, [=](Vector2 p) { return Outline(plate(p), 1.2f); }, WithAlpha(Darken(plateBottom, 0.4f), 0.9f));
    return t;
}

TexPtr DrawMeteor() {
    const int W = 256, H = 64;
    auto t = Texture::Create(W, H);
    // The head is 30 pixels from the right side, exactly the glow's radius, so the glow is not cut
    // off there.
    const Vector2 head{W - 30.0f, H * 0.5f};
    // Widens from 2 pixels at the left side to 22 at the head.
    const auto tail = std::vector<Vector2>{
        {0, H * 0.5f - 1}, {head.x, H * 0.5f - 11}, {head.x, H * 0.5f + 11}, {0, H * 0.5f + 1}};
    Fill(
        *t, [=](Vector2 p) { return Polygon(p, tail); },
        [=](Vector2 p) {
            // u runs from 0 at the tail's tip to 1 at the head, and squaring it makes the tail
            // thin out quickly: the opacity is 0.75 at the head but only about 0.19 halfway along.
            const float u = p.x / head.x;
            return Color{0.6f + 0.4f * u, 0.85f + 0.15f * u, 1.0f, 0.75f * u * u};
        });
    Glow(*t, head, 30, Color{0.6f, 0.9f, 1.0f, 0.8f}, 1.6f);
    Fill(
        *t, [=](Vector2 p) { return Circle(p, head, 8); }, Color{1, 1, 1, 1});
    return t;
}

TexPtr DrawFlashBand() {
    const int W = 256, H = 64;
    auto t = Texture::Create(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // From about -1 at the top to 1 at the bottom, 0 in the middle. The bell curve below
            // lets the band vanish by itself upwards and downwards: at v = 0.5 the opacity is
            // about 0.17 against 0.75 in the middle.
            const float v = (y + 0.5f - H * 0.5f) / (H * 0.5f);
            const float u = (x + 0.5f) / W;
            // The sides need a fade of their own, over an eighth of the width, or 32 pixels.
            const float ends = std::min(1.0f, std::min(u, 1.0f - u) * 8.0f);
            const float a = std::exp(-v * v * 6.0f) * 0.75f * ends;
            t->SetPixel(x, y, Mix(Color{1, 1, 1, a}, Color{0.3f, 0.85f, 1.0f, a}, std::fabs(v) * 1.6f));
        }
    // A jagged bolt along the band.
    uint32_t seed = 99;
    auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 16) & 0x7FFF) / 32767.0f;
    };
    Vector2 a{4, H * 0.5f};
    for (int i = 1; i <= 16; ++i) {
        // Sixteen pieces, each 15.5 pixels wide, from x = 4 to x = 252. The height strays at most
        // 11 pixels from the middle, so the bolt stays within rows 21 to 43.
        const Vector2 b{4.0f + (W - 8.0f) * i / 16.0f, H * 0.5f + (rnd() - 0.5f) * 22.0f};
        Fill(
            *t, [=](Vector2 p) { return Segment(p, a, b, 1.4f); }, Color{1, 1, 1, 0.95f});
        // The next piece starts where this one ended, which keeps the bolt unbroken.
        a = b;
    }
    return t;
}

TexPtr DrawFlashCenter() {
    auto t = Texture::Create(128, 128);
    const Vector2 c = Centre(*t);
    // The order matters: a wide blue glow, a thin four-pointed star over it, then a small white
    // glow that hides the star's middle.
    Glow(*t, c, 62, Color{0.55f, 0.9f, 1.0f, 0.9f}, 1.8f);
    Fill(
        *t, [=](Vector2 p) { return Polygon(p, StarPoints(c, 60, 7, 4, 0)); }, Color{1, 1, 1, 0.85f});
    Glow(*t, c, 26, Color{1, 1, 1, 1}, 1.2f);
    return t;
}

TexPtr DrawSpark() {
    auto t = Texture::Create(32, 32);
    // The radius of 16 just reaches the sides of the 32 pixel picture, so the light fades out
    // before it can be cut off.
    Glow(*t, Centre(*t), 16, Color{1, 1, 1, 1}, 2.2f);
    Fill(
        *t,
        [=](Vector2 p) {
            return Circle(p, {16, 16}, 3);
        },
        Color{1, 1, 1, 1});
    return t;
}

// ---- screens ----------------------------------------------------------------------------------

TexPtr DrawButton(Color base) {
    const int W = 120, H = 100;
    auto t = Texture::Create(W, H);
    // The face sits 3 pixels above the middle to make room for the lip below it: the face ends at
    // row 89 and the lip at 95.
    const Vector2 c{W * 0.5f, H * 0.5f - 3};
    const Vector2 half{W * 0.5f - 3, H * 0.5f - 8};
    auto shape = [=](Vector2 p) { return Box(p, c, half, 34); };
    // An opaque, darker copy 6 pixels lower. The face painted next covers all but its lower edge,
    // which gives the button its thickness.
    Fill(
        *t,
        [=](Vector2 p) {
            return Box(p, {c.x, c.y + 6}, half, 34);
        },
        WithAlpha(Darken(base, 0.5f), 1.0f));
    Fill(*t, shape, Vertical(Lighten(base, 0.28f), Darken(base, 0.12f), c.y - half.y, c.y + half.y));
    Fill(
        *t,
        [=](Vector2 p) {
            // The gloss lies on the upper half of the face, and the shrunken outline keeps it 3
            // pixels away from the edge.
            return Intersect(Box(p, {c.x, c.y - half.y * 0.45f}, {half.x - 10, half.y * 0.42f}, 22),
                             shape(p) + 3);
        },
        Color{1, 1, 1, 0.26f});
    Fill(
        *t, [=](Vector2 p) { return Outline(shape(p), 1.2f); }, WithAlpha(Darken(base, 0.55f), 0.8f));
    return t;
}

TexPtr DrawSliderPart(bool fill) {
    const int W = 64, H = 28;
    auto t = Texture::Create(W, H);
    const Vector2 c = Centre(*t);
    // Track and fill have the same outline, so one lies exactly over the other. Margin and corner
    // together are 2 + 12 = 14 pixels, the same as the slices in AddPictures; the 28 rows are all
    // border, and only the width has a middle part to stretch.
    auto shape = [=](Vector2 p) { return Box(p, c, {W * 0.5f - 2, H * 0.5f - 2}, 12); };
    if (fill) {
        Fill(*t, shape, Vertical(Color{1, 1, 1, 1}, Color{0.72f, 0.72f, 0.78f, 1}, 2, H - 2.0f));
        Fill(
            *t,
            [=](Vector2 p) {
                return Box(p, {c.x, 8}, {W * 0.5f - 8, 2.5f}, 2);
            },
            Color{1, 1, 1, 0.7f});
    } else {
        Fill(*t, shape, Color{0.03f, 0.04f, 0.12f, 0.9f});
        Fill(
            *t, [=](Vector2 p) { return Outline(shape(p), 1.0f); }, Color{0.4f, 0.47f, 0.8f, 0.9f});
    }
    return t;
}

void Badge(Texture& t, Color base) {
    // Paint this first, since it covers the middle of the picture. The size comes from the width
    // alone, so the picture should be square. At 64 pixels the shadow ends at 32 + 3 + 28.8 =
    // 63.8, just inside.
    const Vector2 c = Centre(t);
    const float r = t.width() * 0.45f;
    Fill(
        t,
        [=](Vector2 p) {
            return Circle(p, {c.x, c.y + 3}, r);
        },
        Color{0, 0, 0, 0.35f});
    Fill(
        t, [=](Vector2 p) { return Circle(p, c, r); },
        Vertical(Lighten(base, 0.3f), Darken(base, 0.25f), c.y - r, c.y + r));
    Fill(
        t,
        [=](Vector2 p) {
            return Ellipse(p, {c.x, c.y - r * 0.55f}, {r * 0.62f, r * 0.3f});
        },
        Color{1, 1, 1, 0.22f});
    Fill(
        t, [=](Vector2 p) { return Outline(Circle(p, c, r), 1.2f); }, WithAlpha(Darken(base, 0.5f), 0.8f));
}

void Slash(Texture& t) {
    const float s = static_cast<float>(t.width());
    // The dark stroke is wider than the red one painted over it and shows as an edge, about 2
    // pixels on a picture of 96.
    Fill(
        t,
        [=](Vector2 p) {
            return Segment(p, {s * 0.24f, s * 0.24f}, {s * 0.76f, s * 0.76f}, s * 0.06f);
        },
        Color{0.1f, 0.05f, 0.1f, 0.7f});
    Fill(
        t,
        [=](Vector2 p) {
            return Segment(p, {s * 0.24f, s * 0.24f}, {s * 0.76f, s * 0.76f}, s * 0.04f);
        },
        Hex(0xFF5252));
}

TexPtr DrawToggleIcon(GameArt::Toggle which, bool on) {
    auto t = Texture::Create(96, 96);
    // The cloud's arrow repeats these two colours so that it looks cut out of the cloud; change
    // them in both places.
    Badge(*t, on ? Hex(0x3D8BFF) : Hex(0x5C6378));
    const Color ink{1, 1, 1, on ? 1.0f : 0.75f};
    switch (which) {
        case GameArt::Toggle::Sound: {
            const auto speaker =
                std::vector<Vector2>{{26, 40}, {38, 40}, {52, 27}, {52, 69}, {38, 56}, {26, 56}};
            // Growing the polygon by a pixel also softens its corners.
            Fill(
                *t, [=](Vector2 p) { return Polygon(p, speaker) - 1.0f; }, ink);
            if (on) {
                for (float r : {12.0f, 22.0f})
                    Fill(
                        *t,
                        [=](Vector2 p) {
                            // The last distance is below zero only where x is above 58, so each
                            // circle round the speaker's mouth leaves just an arc on its right.
                            return Intersect(Outline(Circle(p, {52, 48}, r), 2.6f), 58.0f - p.x);
                        },
                        ink);
            }
            break;
        }
        case GameArt::Toggle::Music:
            Fill(
                *t,
                [=](Vector2 p) {
                    // Two note heads, a stem rising from each and a slanted beam across the tops.
                    // The stems end at the height of the heads' centres, so no gap shows between
                    // them.
                    float d = Ellipse(p, {38, 64}, {10, 8});
                    d = Union(d, Ellipse(p, {62, 58}, {10, 8}));
                    d = Union(d, Box(p, {46, 44}, {2.5f, 20}));
                    d = Union(d, Box(p, {70, 38}, {2.5f, 20}));
                    d = Union(d, Polygon(p, {{44, 22}, {72, 16}, {72, 26}, {44, 32}}));
                    return d;
                },
                ink);
            break;
        case GameArt::Toggle::Cloud:
            Fill(
                *t,
                [=](Vector2 p) {
                    float d = Circle(p, {36, 54}, 13);
                    d = Union(d, Circle(p, {52, 44}, 17));
                    d = Union(d, Circle(p, {66, 55}, 12));
                    d = Union(d, Box(p, {51, 60}, {16, 7}, 3));
                    return d;
                },
                ink);
            Fill(
                *t,
                [=](Vector2 p) {
                    return Union(Polygon(p, {{44, 52}, {58, 52}, {51, 42}}), Box(p, {51, 58}, {3, 6}));
                },
                on ? Hex(0x3D8BFF) : Hex(0x5C6378));
            break;
    }
    // Comes last so that the stroke crosses the symbol too.
    if (!on) Slash(*t);
    return t;
}

TexPtr DrawItemIcon(int id) {
    auto t = Texture::Create(128, 128);
    // The middle of the eye and of the snowflake. It lies 6 pixels above the picture's middle,
    // which leaves room for a caption.
    const Vector2 c{64, 58};
    std::string caption;
    switch (id) {
        case 1: {  // the next ring shows early: an eye
            Badge(*t, Hex(0x26A69A));
            Fill(
                *t,
                [=](Vector2 p) {
                    // The overlap of two large circles is an almond shape: 24 pixels high, from
                    // row 46 to 70, and about 65 wide, centred on `c`.
                    return Intersect(Circle(p, {64, 96}, 50), Circle(p, {64, 20}, 50));
                },
                Color{1, 1, 1, 1});
            Fill(
                *t, [=](Vector2 p) { return Circle(p, c, 15); }, Hex(0x1565C0));
            Fill(
                *t, [=](Vector2 p) { return Circle(p, c, 7); }, Hex(0x0A0F24));
            Fill(
                *t,
                [=](Vector2 p) {
                    return Circle(p, {58, 52}, 4);
                },
                Color{1, 1, 1, 0.9f});
            break;
        }
        case 2:
        case 3: {  // a larger mover
            Badge(*t, Hex(0x5C6BC0));
            Fill(
                *t,
                [=](Vector2 p) {
                    return Box(p, {64, 80}, {30, 7}, 5);
                },
                Hex(0xDDE6FF));
            for (float x : {38.0f, 90.0f})
                Fill(
                    *t,
                    [=](Vector2 p) {
                        return Box(p, {x, 54}, {3, 26}, 3);
                    },
                    Hex(0xDDE6FF));
            Fill(
                *t,
                [=](Vector2 p) {
                    return Polygon(p, {{50, 50}, {78, 50}, {64, 30}});
                },
                Hex(0xFFD54F));
            Fill(
                *t,
                [=](Vector2 p) {
                    return Box(p, {64, 60}, {6, 11});
                },
                Hex(0xFFD54F));
            // Ids 2 and 3 differ only in this text, as do 4 and 5, and 7 and 8. It is fixed in the
            // picture, so a change to an item's effect has to be repeated here.
            caption = id == 2 ? "+1" : "+2";
            break;
        }
        case 4:
        case 5: {  // slower rings: frost
            Badge(*t, Hex(0x29B6F6));
            Fill(
                *t,
                [=](Vector2 p) {
                    // Larger than any distance in the picture, so the first Union simply takes the
                    // first stroke.
                    float d = 1e9f;
                    for (int k = 0; k < 3; ++k) {
                        // Three lines through the centre, 60 degrees apart, make the six arms.
                        const float a = (90.0f + 60.0f * k) * engine::kDegToRad;
                        const Vector2 dir{std::cos(a), std::sin(a)};
                        d = Union(d, Segment(p, c - dir * 30.0f, c + dir * 30.0f, 3.2f));
                        for (float s : {-1.0f, 1.0f}) {
                            // Both ends of a line get a pair of twigs. They leave the arm 20
                            // pixels from the centre and end 28 out and 8 to either side; the sign
                            // `s` makes them point outwards at both ends.
                            const Vector2 base = c + dir * (20.0f * s);
                            const Vector2 n{-dir.y, dir.x};
                            d = Union(d, Segment(p, base, base + (dir * (8.0f * s)) + n * 8.0f, 2.4f));
                            d = Union(d, Segment(p, base, base + (dir * (8.0f * s)) - n * 8.0f, 2.4f));
                        }
                    }
                    return d;
                },
                Color{1, 1, 1, 1});
            caption = id == 4 ? "-15%" : "-30%";
            break;
        }
        case 6: {  // special rings
            Badge(*t, Hex(0xAB47BC));
            // An empty mark makes DrawTorus leave the face plain, which leaves room for the star
            // painted below.
            auto ring =
                DrawTorus(Color{1, 1, 1, 1}, nullptr, [](float u) { return Hsv(u * 330.0f, 0.7f, 1.0f); });
            for (int y = 0; y < ring->height(); ++y)
                for (int x = 0; x < ring->width(); ++x) {
                    const Color px = ring->GetPixel(x, y);
                    // Shrinks the ring to half size by keeping every second pixel of every second
                    // row. Pixel (0, 0) lands on (20, 40) and (174, 78) on (107, 79), so the small
                    // ring is centred near (64, 60). Blending lets the badge show through the
                    // ring's clear corners.
                    const int tx = 64 - 44 + x / 2, ty = 60 - 20 + y / 2;
                    if ((x % 2 == 0) && (y % 2 == 0)) t->BlendPixel(tx, ty, px);
                }
            Fill(
                *t,
                [=](Vector2 p) {
                    return Polygon(p, StarPoints({64, 60}, 14, 6, 5));
                },
                Hex(0xFFF59D));
            break;
        }
        case 7:
        case 8: {  // longer waits: an hourglass
            Badge(*t, Hex(0xFFA726));
            Fill(
                *t,
                [=](Vector2 p) {
                    return Union(Box(p, {64, 28}, {22, 4}, 3), Box(p, {64, 88}, {22, 4}, 3));
                },
                Hex(0x6D4C41));
            Fill(
                *t,
                [=](Vector2 p) {
                    // Two triangles whose tips meet at (64, 58) form the glass. The sand below is
                    // a smaller pair: what is left above the neck, and a heap on the floor.
                    return Union(Polygon(p, {{46, 32}, {82, 32}, {64, 58}}),
                                 Polygon(p, {{64, 58}, {82, 84}, {46, 84}}));
                },
                Color{1, 1, 1, 0.95f});
            Fill(
                *t,
                [=](Vector2 p) {
                    return Union(Polygon(p, {{54, 42}, {74, 42}, {64, 56}}),
                                 Polygon(p, {{64, 68}, {76, 84}, {52, 84}}));
                },
                Hex(0xFFCA28));
            caption = id == 7 ? "+0.25s" : "+0.5s";
            break;
        }
        default:
            // Id 0 is painted here, and ItemIcon returns that picture for every id it does not
            // know.
            Badge(*t, Hex(0x78909C));
            Label(*t, "?", {64, 62}, 60, Color{1, 1, 1, 1});
            break;
    }
    if (!caption.empty())
        Label(*t, caption, {64, 106}, 24, Color{1, 1, 1, 1}, true, 3, Color{0.05f, 0.05f, 0.15f, 0.85f});
    return t;
}

void Coin(Texture& t, Vector2 at, float rx) {
    // `at` is the centre of the coin's lower face. With rx = 17 the faces are 7.14 high from
    // centre to edge and the coin is 5.1 thick.
    const float ry = rx * 0.42f, thick = rx * 0.3f;
    const Color gold = Hex(0xFFC62A), dark = Hex(0xB07A10), light = Hex(0xFFF0A0);
    Fill(
        t,
        [=](Vector2 p) {
            // The lower face joined with a box up to the upper face's centre line gives the dark
            // side wall; the light upper face then covers its top.
            return Union(Ellipse(p, {at.x, at.y}, {rx, ry}),
                         Box(p, {at.x, at.y - thick * 0.5f}, {rx, thick * 0.5f}));
        },
        dark);
    Fill(
        t,
        [=](Vector2 p) {
            return Ellipse(p, {at.x, at.y - thick}, {rx, ry});
        },
        Vertical(light, gold, at.y - thick - ry, at.y - thick + ry));
    Fill(
        t,
        [=](Vector2 p) {
            return Outline(Ellipse(p, {at.x, at.y - thick}, {rx * 0.7f, ry * 0.7f}), 1.0f);
        },
        WithAlpha(dark, 0.7f));
}

TexPtr DrawGoldPile(int index) {
    auto t = Texture::Create(128, 128);
    struct Stack {
        float x, y;
        int coins;
    };
    // Each row lists its stacks in painting order, so a later stack covers an earlier one, and the
    // lowest one of the last pile comes last. Painters may run on several threads; the language
    // makes sure that a static local is set up only once.
    static const std::vector<std::vector<Stack>> piles = {
        {{64, 92, 2}},
        {{52, 96, 3}, {78, 100, 2}},
        {{40, 100, 3}, {64, 92, 5}, {88, 102, 3}},
        {{30, 104, 3}, {52, 96, 5}, {76, 92, 6}, {98, 104, 4}, {62, 112, 2}},
    };
    const auto& pile = piles[static_cast<size_t>(std::clamp(index, 0, 3))];
    Glow(*t, {64, 80}, 60, Color{1.0f, 0.85f, 0.3f, 0.35f + 0.1f * index}, 1.6f);
    // Coins go from the bottom up, 7.5 pixels apart, so each one covers part of the one beneath
    // it.
    for (const Stack& s : pile)
        for (int i = 0; i < s.coins; ++i) Coin(*t, {s.x, s.y - i * 7.5f}, 17);
    // One sparkle more than the index, 24 pixels apart and alternating between rows 26 and 34. The
    // last of four is at (102, 34).
    for (int i = 0; i <= index; ++i) {
        const Vector2 at{30.0f + 24.0f * i, 26.0f + 8.0f * (i % 2)};
        Fill(
            *t, [=](Vector2 p) { return Polygon(p, StarPoints(at, 8, 1.8f, 4)); }, Color{1, 1, 0.85f, 0.9f});
    }
    return t;
}

TexPtr DrawCoin() {
    auto t = Texture::Create(64, 64);
    const Vector2 c = Centre(*t);
    Fill(
        *t,
        [=](Vector2 p) {
            return Circle(p, {c.x, c.y + 2}, 28);
        },
        Hex(0xA06C08));
    // The face spans rows 4 to 60, which is exactly the gradient's range. The darker disc before
    // it, 2 pixels lower, shows as the coin's edge.
    Fill(
        *t, [=](Vector2 p) { return Circle(p, c, 28); }, Vertical(Hex(0xFFF3B0), Hex(0xE0A010), 4, 60));
    Fill(
        *t, [=](Vector2 p) { return Outline(Circle(p, c, 20), 1.5f); }, Color{0.65f, 0.42f, 0.02f, 0.8f});
    Fill(
        *t, [=](Vector2 p) { return Polygon(p, StarPoints(c, 13, 6, 5)); }, Hex(0xFFF8D0));
    return t;
}

TexPtr DrawClose() {
    auto t = Texture::Create(64, 64);
    Badge(*t, Hex(0xE53950));
    Fill(
        *t,
        [](Vector2 p) {
            // Both strokes run between 22 and 42, so the cross is centred on the badge at (32,
            // 32).
            return Union(Segment(p, {22, 22}, {42, 42}, 3.5f), Segment(p, {42, 22}, {22, 42}, 3.5f));
        },
        Color{1, 1, 1, 1});
    return t;
}

}  // namespace

const GameArt& GameArt::Instance() {
    return engine::Slot<const GameArt>::Require(
        "GameArt::Instance(): no pictures are installed (the game's roots install them; a test or "
        "tool without them holds a GameArt::Installation)");
}

// Delegating to the other constructor fills the ring colours before the batch starts; the ring
// painters read them from several threads.
GameArt::GameArt() : GameArt(Colours{}) {
    // Each picture is read from the cache or painted on its own; on a build's first start they are
    // painted on all the machine's cores at once.
    Batch batch;
    AddPictures(batch);
    batch.Run();
    // Has to wait for Run, since there is no texture before it. Set here and not in
    // DrawBackground, because that function does not run when the picture comes from the cache.
    background_.texture->SetOpaque(true);
}

// Sets only the colours and leaves the sprites empty, which is all CacheAhead needs for a set that
// is never shown.
GameArt::GameArt(Colours) {
    for (int i = 0; i < kTorusKinds; ++i) colors_[static_cast<size_t>(i)] = RingPalette::Color(i);
}

std::vector<std::function<void()>> GameArt::CacheAhead() {
    // The pictures are painted into a set of their own, kept as long as the steps.
    const auto art = std::shared_ptr<GameArt>(new GameArt(Colours{}));
    Batch batch;
    art->AddPictures(batch);
    std::vector<std::function<void()>> steps = batch.Steps();
    // The jobs point into `art` and the painters use its `this`, so each step holds a share of it,
    // and the set goes away with the last step. The old step is moved into the new one before the
    // assignment replaces it.
    for (auto& step : steps) step = [art, paint = std::move(step)] { paint(); };
    return steps;
}

// The names become file names in the cache, so each must be unique and use only the characters
// ArtCache accepts. The painters run after this function has returned: they copy its locals, and
// the object itself must still exist.
void GameArt::AddPictures(Batch& batch) {
    for (int i = 0; i < kTorusKinds; ++i) {
        // The middle of the ring's face in DrawTorus's picture of 176 by 80. The special and error
        // rings below repeat the same numbers.
        const Vector2 c{88, 42};
        batch.Add(
            &tori_[static_cast<size_t>(i)],
            [=, this] {
                return DrawTorus(
                    colors_[static_cast<size_t>(i)], [i, c](Vector2 p) { return Mark(i, p, c, 15.0f); },
                    nullptr);
            },
            "torus" + std::to_string(i));
    }
    batch.Add(
        &special_,
        [=, this] {
            return DrawTorus(
                Color{1, 1, 1, 1},
                [](Vector2 p) {
                    return Polygon(p, StarPoints({88, 42}, 19, 8, 5));
                },
                [](float u) { return Hsv(u * 330.0f, 0.72f, 1.0f); });
        },
        "torusSpecial");
    batch.Add(
        &error_,
        [=, this] {
            return DrawTorus(
                Hex(0x6B7280),
                [](Vector2 p) {
                    return Outline(Box(p, {88, 42}, {11, 11}, 2), 2.5f);
                },
                nullptr);
        },
        "torusError");
    batch.Add(
        &goldGlow_, [=, this] { return DrawGoldGlow(); }, "goldGlow");

    // At 50 pixels a unit, the picture of 400 by 640 covers 8 by 12.8 units.
    batch.Add(
        &background_, [=, this] { return DrawBackground(); }, "background", {}, 50.0f);
    batch.Add(&bucketGlass_, [=, this] { return DrawBucketGlass(); }, "bucketGlass", {20, 28, 20, 14});
    batch.Add(
        &bucketCover_, [=, this] { return DrawBucketCover(); }, "bucketCover");
    batch.Add(
        &gateOn_, [=, this] { return DrawGate(true); }, "gateOn");
    batch.Add(
        &gateOff_, [=, this] { return DrawGate(false); }, "gateOff");
    batch.Add(&bucketBase_,
              [=, this] {
                  return DrawRoundPanel(96, 26, Color{0.05f, 0.07f, 0.2f, 0.55f},
                                        Color{0.03f, 0.04f, 0.14f, 0.7f}, Hex(0x7C8BE9), 0.45f);
              },
              "bucketBase", {30, 30, 30, 30});
    batch.Add(
        &borderLine_, [=, this] { return DrawBorderLine(); }, "borderLine", {}, 100.0f);
    batch.Add(&moverDefault_, [=, this] { return DrawMover(false); }, "moverDefault", {30, 52, 30, 24});
    batch.Add(&moverExtended_, [=, this] { return DrawMover(true); }, "moverExtended", {30, 52, 30, 24});
    batch.Add(
        &meteor_, [=, this] { return DrawMeteor(); }, "meteor");
    batch.Add(
        &flashBand_, [=, this] { return DrawFlashBand(); }, "rowFlashBand");
    batch.Add(
        &flashCenter_, [=, this] { return DrawFlashCenter(); }, "rowFlashCenter");
    batch.Add(
        &spark_, [=, this] { return DrawSpark(); }, "spark");

    batch.Add(
        &panel_,
        [=, this] { return DrawRoundPanel(96, 28, Hex(0x2C3474), Hex(0x151A3E), Hex(0x8E9EFF), 0.85f); },
        "panel", {34, 34, 34, 34}, 100.0f);
    batch.Add(
        &panelInset_,
        [=, this] {
            return DrawRoundPanel(64, 16, Color{0.04f, 0.05f, 0.16f, 0.85f},
                                  Color{0.03f, 0.04f, 0.12f, 0.85f}, Hex(0x5D6AB8), 0.6f);
        },
        "panelInset", {20, 20, 20, 20}, 100.0f);
    // Needs at least as many colours as `buttons_` has places. Each painter copies the whole
    // array, since it runs after this one is gone.
    const Color buttonColors[] = {Hex(0x35C25A), Hex(0x3D8BFF), Hex(0xFF9A1F),
                                  Hex(0xEF4B5A), Hex(0x8795AE), Hex(0xF7B919)};
    // The slices of 44 and 40 cover the rounded corners: 3 + 34 = 37 pixels from the sides, and 5
    // + 34 = 39 from the top and, with the lip, from the bottom.
    for (size_t i = 0; i < buttons_.size(); ++i)
        batch.Add(
            &buttons_[i], [=, this] { return DrawButton(buttonColors[i]); }, "button" + std::to_string(i),
            {44, 40, 44, 40}, 100.0f);
    batch.Add(
        &sliderTrack_, [=, this] { return DrawSliderPart(false); }, "sliderTrack", {14, 14, 14, 14}, 100.0f);
    batch.Add(
        &sliderFill_, [=, this] { return DrawSliderPart(true); }, "sliderFill", {14, 14, 14, 14}, 100.0f);
    // The place is w * 2 + on, so the off and on pictures of a toggle are neighbours. ToggleIcon
    // uses the same formula, and the two must stay in step.
    for (int w = 0; w < 3; ++w)
        for (int on = 0; on < 2; ++on)
            batch.Add(
                &toggles_[static_cast<size_t>(w * 2 + on)],
                [=, this] { return DrawToggleIcon(static_cast<Toggle>(w), on == 1); },
                "toggle" + std::to_string(w * 2 + on), {}, 100.0f);
    for (int id = 0; id < 9; ++id)
        batch.Add(
            &items_[static_cast<size_t>(id)], [=, this] { return DrawItemIcon(id); },
            "item" + std::to_string(id), {}, 100.0f);
    for (int i = 0; i < 4; ++i)
        batch.Add(
            &goldPiles_[static_cast<size_t>(i)], [=, this] { return DrawGoldPile(i); },
            "goldPile" + std::to_string(i), {}, 100.0f);
    batch.Add(
        &coin_, [=, this] { return DrawCoin(); }, "coin", {}, 100.0f);
    batch.Add(
        &close_, [=, this] { return DrawClose(); }, "close", {}, 100.0f);
}

const Sprite& GameArt::TorusImage(int typeId) const {
    // Checked before the range, so the special ring is found whatever its id is. An id that is
    // neither special nor in the range, negative ones included, shows the error ring.
    if (typeId == kSpecialTorusId) return special_;
    if (typeId >= 0 && typeId < kTorusKinds) return tori_[static_cast<size_t>(typeId)];
    return error_;
}

Color GameArt::TorusColor(int typeId) const {
    // The special ring has no single colour and gets white, as unknown ids do.
    if (typeId >= 0 && typeId < kTorusKinds) return colors_[static_cast<size_t>(typeId)];
    return Color::White();
}

const Sprite& GameArt::ToggleIcon(Toggle which, bool on) const {
    return toggles_[static_cast<size_t>(static_cast<int>(which) * 2 + (on ? 1 : 0))];
}

const Sprite& GameArt::ItemIcon(int itemId) const {
    // Id 0 is not an item but the "?" picture, so it is left out of the range and reached through
    // the fallback.
    if (itemId >= 1 && itemId <= 8) return items_[static_cast<size_t>(itemId)];
    return items_[0];
}

const Sprite& GameArt::GoldPile(int index) const {
    // Out of range picks the nearest pile: -1 gives the smallest and 7 the largest.
    return goldPiles_[static_cast<size_t>(std::clamp(index, 0, 3))];
}
