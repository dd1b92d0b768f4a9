/*
 * Paints the pictures of the result and tutorial screens in code. A public function hands a key
 * and a make function to Cached, which asks art::Memo for the sprite, so painting runs when the
 * memo has nothing under that key. The make functions either lay signed-distance shapes over one
 * another with a Painter or compute a texture pixel by pixel. Shapes are combined by arithmetic on
 * their distances: min joins two, max(a, -b) cuts b out of a, and subtracting a number grows the
 * outline by that many pixels. Order matters within a picture, since later fills cover earlier
 * ones.
 */
#include "shell/art/ResultArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "shell/art/Painter.h"
#include "shell/art/RingPalette.h"

namespace ResultArt {
namespace {

using engine::Color;
using engine::Sprite;
using engine::Texture;

using art::P;
using art::Painter;
using art::Shade;
using art::Sliced;
using engine::paint::Mix;
using engine::paint::StarPoints;

float Len(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Signed distances in pixels, negative inside: the shapes every picture is made of.
float CircleD(P p, P c, float r) {
    return engine::paint::Circle(p, c, r);
}
float EllipseD(P p, P c, float rx, float ry) {
    return engine::paint::Ellipse(p, c, {rx, ry});
}
float BoxD(P p, P c, P half, float r) {
    return engine::paint::Box(p, c, half, r);
}
float SegmentD(P p, P a, P b, float r) {
    return engine::paint::Segment(p, a, b, r);
}
float PolygonD(P p, const std::vector<P>& v) {
    return engine::paint::Polygon(p, v);
}

// Brightens or darkens a colour but leaves its alpha alone. The cap at 1 matters for factors above
// 1: PaintRing's 1.12 would lift a channel of 0.96 to 1.08.
Color Scale(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// The prefix keeps these keys apart from those of other art in the shared memo, such as
// "menu.button". Two pictures here must not share a key, or the second would come back as the
// first.
Sprite Cached(const std::string& key, const std::function<Sprite()>& make) {
    return art::Memo("result." + key, make);
}

// ---- Frames -----------------------------------------------------------------------------------

Sprite MakePanel() {
    Painter p(128, 128, "result_panel");
    auto body = [](P q) { return BoxD(q, {64, 62}, {54, 52}, 30); };
    p.Shadow([](P q) { return BoxD(q, {64, 68}, {54, 52}, 30); }, 10, {0, 0, 0, 0.35f});
    p.Fill(body, [](P q) { return Shade(1.0f - 0.05f * (q.y / 128.0f)); });
    // A rim 3 pixels wide along the inside of the edge. At 1 pixel deep the distance is max(-1,
    // -2) = -1, inside; at 5 pixels deep it is max(-5, 2) = 2, outside.
    p.Fill([&](P q) { return std::max(body(q), -(body(q) + 3.0f)); }, Shade(0.82f, 0.9f));
    // The body starts 10 pixels in and its corners have radius 30, so they end at 40; a margin of
    // 44 keeps them out of the stretched middle.
    return Sliced(p.Done(), 44, 44, 44, 44);
}

Sprite MakeInset() {
    Painter p(96, 96, "result_inset");
    auto body = [](P q) { return BoxD(q, {48, 48}, {44, 44}, 20); };
    p.Fill(body, Shade(1.0f));
    // A shade along the top edge that makes the well look sunken. Its alpha falls from 0.10 at y =
    // 4, where the box begins, to 0 at y = 16, where the strip is cut off, so no line shows there.
    p.Fill([&](P q) { return std::max(body(q), q.y - 16.0f); },
           [](P q) { return Shade(0.0f, 0.10f * std::clamp(1.0f - (q.y - 4.0f) / 12.0f, 0.0f, 1.0f)); });
    return Sliced(p.Done(), 28, 28, 28, 28);
}

Sprite MakeButton() {
    Painter p(112, 120, "result_button");
    p.Shadow([](P q) { return BoxD(q, {56, 66}, {52, 52}, 26); }, 5, {0, 0, 0, 0.28f});
    // The lower lip. This darker box reaches down to y = 116 and the face painted over it ends at
    // 104, which leaves 12 pixels showing below.
    p.Fill([](P q) { return BoxD(q, {56, 62}, {52, 54}, 26); }, Shade(0.62f));
    p.Fill(
        [](P q) {
            return BoxD(q, {56, 54}, {52, 50}, 26);
        },
        [](P q) { return Shade(1.0f - 0.16f * std::clamp((q.y - 6.0f) / 96.0f, 0.0f, 1.0f)); });
    p.Fill([](P q) { return BoxD(q, {56, 30}, {42, 16}, 16); }, Shade(1.0f, 0.16f));
    return Sliced(p.Done(), 40, 40, 40, 40);
}

Sprite MakePill() {
    Painter p(96, 64, "result_pill");
    // The radius equals half the height, 30, which makes both ends half circles. The margins of 31
    // leave a middle of 34 by 2 pixels to stretch.
    p.Fill([](P q) { return BoxD(q, {48, 32}, {46, 30}, 30); }, Shade(1.0f));
    return Sliced(p.Done(), 31, 31, 31, 31);
}

Sprite MakeGradient() {
    auto tex = Texture::Create(4, 256, "result_sky");
    for (int y = 0; y < 256; ++y) {
        // Dividing by 255 rather than 256 lets t reach exactly 1 on the last row, so both end
        // colours appear in full.
        const float t = static_cast<float>(y) / 255.0f;
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, Mix(Palette::SkyTop, Palette::SkyBottom, t));
    }
    return Sprite(tex);
}

Sprite MakeRibbon() {
    Painter p(192, 72, "result_ribbon");
    // Folded tails behind, then the band.
    const std::vector<P> left{{4, 22}, {40, 22}, {40, 66}, {4, 66}, {18, 44}};
    // The fifth point, 14 pixels in from the outer edge, makes the swallow-tail notch. The band
    // covers x from 24 to 168 and so hides the inner 16 pixels of both tails.
    const std::vector<P> right{{188, 22}, {152, 22}, {152, 66}, {188, 66}, {174, 44}};
    p.Fill([&](P q) { return PolygonD(q, left); }, Shade(0.70f));
    p.Fill([&](P q) { return PolygonD(q, right); }, Shade(0.70f));
    p.Fill(
        [](P q) {
            return BoxD(q, {96, 34}, {72, 26}, 6);
        },
        [](P q) { return Shade(1.0f - 0.12f * std::clamp((q.y - 8.0f) / 52.0f, 0.0f, 1.0f)); });
    p.Fill([](P q) { return BoxD(q, {96, 20}, {64, 8}, 6); }, Shade(1.0f, 0.25f));
    // Side margins of 60 hold the tails and their notches, so a wider ribbon stretches just the 72
    // pixels between them.
    return Sliced(p.Done(), 60, 8, 60, 8);
}

// ---- Plain pictures ---------------------------------------------------------------------------

Sprite MakeCircle() {
    Painter p(128, 128, "result_circle");
    p.Fill([](P q) { return CircleD(q, {64, 64}, 62); }, Shade(1.0f));
    return Sprite(p.Done());
}

// How strong the round glow is at a pixel of its 128 by 128 picture.
float GlowAt(int x, int y) {
    // The centre, 63.5, lies between the two middle pixels of the 128, which keeps the glow
    // symmetrical.
    const float d = Len(static_cast<float>(x) - 63.5f, static_cast<float>(y) - 63.5f) / 64.0f;
    const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
    // Squaring makes the fade soft towards the rim: halfway out the strength is 0.25 instead of
    // 0.5.
    return a * a;
}

Sprite MakeGlow() {
    auto tex = Texture::Create(128, 128, "result_glow");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) tex->SetPixel(x, y, Shade(1.0f, GlowAt(x, y)));
    return Sprite(tex);
}

// Rounds to the nearest byte, so 0.07 gives 18 (17.85 + 0.5, cut). Clamping comes first because
// converting a float outside the byte's range is undefined.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The white glow as it looks drawn in `tint`: each channel of a pixel the white picture's byte
// times the tint's byte, over 255, as the renderer would multiply them.
Sprite MakeTintedGlow(Color tint) {
    auto tex = Texture::Create(128, 128, "result_glow_tinted");
    const int r = Byte(tint.r), g = Byte(tint.g), b = Byte(tint.b), a = Byte(tint.a);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Whole-number division drops the remainder: a glow byte of 128 under a tint alpha of
            // 18 gives 2304 / 255 = 9. The colour channels need no such step, as white's 255 times
            // r over 255 is r itself.
            const int alpha = Byte(GlowAt(x, y)) * a / 255;
            tex->SetPixel8(x, y,
                           {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                            static_cast<uint8_t>(alpha)});
        }
    return Sprite(tex);
}

Sprite MakeBurst() {
    auto tex = Texture::Create(256, 256, "result_burst");
    constexpr int kRays = 14;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const float dx = static_cast<float>(x) - 127.5f, dy = static_cast<float>(y) - 127.5f;
            const float r = Len(dx, dy) / 128.0f;
            // Pixels beyond the circle that touches the picture's sides are not written and stay
            // as Texture::Create left them.
            if (r > 1.0f) continue;
            const float ang = std::atan2(dy, dx);
            // The cosine peaks kRays times in a full turn. The count must be whole, or the rays
            // would not join up where atan2 jumps from pi to -pi.
            const float ray = 0.5f + 0.5f * std::cos(ang * kRays);
            // Sharpens the wave into separate rays: nothing below 0.35, full strength from about
            // 0.68. The last factor fades them out towards the rim.
            const float rayA = std::clamp((ray - 0.35f) * 3.0f, 0.0f, 1.0f) * (1.0f - r);
            const float core = std::clamp(1.0f - r * 2.2f, 0.0f, 1.0f);
            // The core ends at r = 1 / 2.2, about 58 pixels out. In the middle the sum nears 0.8 +
            // 1, hence the clamp.
            tex->SetPixel(x, y, Shade(1.0f, std::clamp(rayA * 0.8f + core * core, 0.0f, 1.0f)));
        }
    }
    return Sprite(tex);
}

Sprite MakeStar() {
    Painter p(128, 128, "result_star");
    const std::vector<P> star = StarPoints({64, 68}, 60, 26, 5);
    // Growing the star by 2 pixels also rounds its points.
    p.Fill([&](P q) { return PolygonD(q, star) - 2.0f; }, Shade(1.0f));
    return Sprite(p.Done());
}

Sprite MakeSparkle() {
    auto tex = Texture::Create(64, 64, "result_sparkle");
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float dx = std::abs(static_cast<float>(x) - 31.5f) / 32.0f;
            const float dy = std::abs(static_cast<float>(y) - 31.5f) / 32.0f;
            // Two thin crossed beams and a round core.
            const float beam = std::max(std::clamp(1.0f - dx * 8.0f, 0.0f, 1.0f) * (1.0f - dy),
                                        std::clamp(1.0f - dy * 8.0f, 0.0f, 1.0f) * (1.0f - dx));
            const float core = std::clamp(1.0f - Len(dx, dy) * 3.0f, 0.0f, 1.0f);
            tex->SetPixel(x, y, Shade(1.0f, std::clamp(beam + core, 0.0f, 1.0f)));
        }
    }
    return Sprite(tex);
}

Sprite MakeCoin() {
    Painter p(96, 96, "result_coin");
    // The coin's edge: the same disc 5 pixels lower, which stays visible as a dark crescent under
    // the face.
    p.Fill([](P q) { return CircleD(q, {48, 51}, 42); }, Color{0.78f, 0.52f, 0.08f, 1.0f});
    p.Fill(
        [](P q) {
            return CircleD(q, {48, 46}, 42);
        },
        [](P q) {
            return Mix({1.0f, 0.90f, 0.40f, 1.0f}, {0.98f, 0.70f, 0.12f, 1.0f},
                       std::clamp(q.y / 90.0f, 0.0f, 1.0f));
        });
    p.Fill(
        [](P q) {
            // A ring between radius 27 and 32, the raised rim.
            return std::max(CircleD(q, {48, 46}, 32), -CircleD(q, {48, 46}, 27));
        },
        Color{0.86f, 0.58f, 0.08f, 0.8f});
    const std::vector<P> star = StarPoints({48, 47}, 18, 8, 5);
    p.Fill([&](P q) { return PolygonD(q, star); }, Color{1.0f, 0.96f, 0.70f, 1.0f});
    return Sprite(p.Done());
}

Sprite MakeTrophy() {
    Painter p(128, 128, "result_trophy");
    const Color deep{0.82f, 0.55f, 0.08f, 1.0f};
    auto gold = [](P q) {
        return Mix({1.0f, 0.92f, 0.45f, 1.0f}, {0.96f, 0.66f, 0.12f, 1.0f},
                   std::clamp((q.x - 30.0f) / 70.0f, 0.0f, 1.0f));
    };
    // Handles, cup, stem and base.
    p.Fill([](P q) { return std::max(CircleD(q, {30, 40}, 18), -CircleD(q, {30, 40}, 10)); }, deep);
    // Both handles are painted before the cup, which then covers their inner parts.
    p.Fill([](P q) { return std::max(CircleD(q, {98, 40}, 18), -CircleD(q, {98, 40}, 10)); }, deep);
    const std::vector<P> cup{{28, 16}, {100, 16}, {94, 52}, {78, 72}, {50, 72}, {34, 52}};
    p.Fill([&](P q) { return PolygonD(q, cup) - 4.0f; }, gold);
    p.Fill([](P q) { return BoxD(q, {64, 86}, {8, 14}, 3); }, deep);
    p.Fill([](P q) { return BoxD(q, {64, 106}, {30, 10}, 5); }, gold);
    p.Fill([](P q) { return BoxD(q, {48, 32}, {6, 14}, 6); }, Shade(1.0f, 0.45f));
    return Sprite(p.Done());
}

Sprite MakePause() {
    Painter p(96, 96, "result_pause");
    p.Fill([](P q) { return BoxD(q, {34, 48}, {10, 30}, 5); }, Shade(1.0f));
    p.Fill([](P q) { return BoxD(q, {62, 48}, {10, 30}, 5); }, Shade(1.0f));
    return Sprite(p.Done());
}

Sprite MakeListIcon() {
    Painter p(96, 96, "result_list");
    for (int i = 0; i < 3; ++i) {
        // The rows lie at 26, 48 and 70, centred on the picture's middle at 48.
        const float y = 26.0f + 22.0f * static_cast<float>(i);
        p.Fill([y](P q) { return CircleD(q, {22, y}, 6); }, Shade(1.0f));
        p.Fill([y](P q) { return BoxD(q, {58, y}, {26, 5}, 5); }, Shade(1.0f));
    }
    return Sprite(p.Done());
}

Sprite MakeClose() {
    Painter p(96, 96, "result_close");
    p.Fill(
        [](P q) {
            return std::min(SegmentD(q, {26, 26}, {70, 70}, 8), SegmentD(q, {70, 26}, {26, 70}, 8));
        },
        Shade(1.0f));
    return Sprite(p.Done());
}

Sprite MakeShare() {
    Painter p(96, 96, "result_share");
    const P a{68, 24}, b{28, 48}, c{68, 72};
    p.Fill([&](P q) { return std::min(SegmentD(q, a, b, 4), SegmentD(q, b, c, 4)); }, Shade(1.0f));
    // The dots come last and, with radius 12 against the lines' 4, cover the line ends.
    for (P dot : {a, b, c}) p.Fill([dot](P q) { return CircleD(q, dot, 12); }, Shade(1.0f));
    return Sprite(p.Done());
}

Sprite MakeHome() {
    Painter p(96, 96, "result_home");
    const std::vector<P> roof{{48, 14}, {86, 48}, {10, 48}};
    p.Fill([&](P q) { return PolygonD(q, roof) - 3.0f; }, Shade(1.0f));
    p.Fill([](P q) { return BoxD(q, {48, 62}, {26, 22}, 4); }, Shade(1.0f));
    // The door has to be cut after the body is filled, or the fill would close it again. It
    // reaches y = 85, one pixel past the body's foot at 84, so no sill remains.
    p.Cut([](P q) { return BoxD(q, {48, 72}, {8, 13}, 3); });
    return Sprite(p.Done());
}

Sprite MakeReplay() {
    Painter p(96, 96, "result_replay");
    // Three quarters of a circle and an arrow head at its open end.
    p.Fill(
        [](P q) {
            // The absolute value turns the circle into a band from radius 21 to 35. The box has
            // its lower left corner at the circle's centre and removes the upper right quarter.
            return std::max(std::abs(CircleD(q, {48, 50}, 28)) - 7.0f, -BoxD(q, {70, 30}, {22, 20}, 0));
        },
        Shade(1.0f));
    // The arrow head is centred on y = 22, the middle of the band at the circle's top (50 - 28).
    const std::vector<P> head{{44, 6}, {68, 22}, {44, 38}};
    p.Fill([&](P q) { return PolygonD(q, head); }, Shade(1.0f));
    return Sprite(p.Done());
}

Sprite MakeHand() {
    Painter p(112, 144, "result_hand");
    const Color skin{1.0f, 0.86f, 0.72f, 1.0f};
    const Color edge{0.55f, 0.36f, 0.28f, 1.0f};
    // The finger points up; its tip (the touch point) is at the top centre of the picture.
    auto finger = [](P q) { return BoxD(q, {40, 40}, {13, 34}, 13); };
    auto palm = [](P q) { return BoxD(q, {58, 98}, {36, 34}, 20); };
    auto knuckles = [](P q) {
        // Larger than any distance in the picture, so the first knuckle always replaces it.
        float d = 1e9f;
        for (float x : {62.0f, 80.0f, 95.0f}) d = std::min(d, BoxD(q, {x, 74}, {9, 16}, 9));
        return d;
    };
    auto thumb = [](P q) { return SegmentD(q, {22, 104}, {10, 80}, 11); };
    auto all = [&](P q) { return std::min(std::min(finger(q), palm(q)), std::min(knuckles(q), thumb(q))); };
    // The joined shape grown by 4 pixels goes down first; the skin over it leaves an outline.
    // Outlining the parts one by one would draw lines between the fingers and the palm.
    p.Fill([&](P q) { return all(q) - 4.0f; }, edge);
    p.Fill(all,
           [skin](P q) { return Scale(skin, 1.0f - 0.12f * std::clamp((q.x - 20.0f) / 90.0f, 0.0f, 1.0f)); });
    p.Fill([](P q) { return BoxD(q, {40, 16}, {7, 6}, 5); }, Color{1.0f, 0.95f, 0.92f, 1.0f});
    return Sprite(p.Done());
}

// ---- The puzzle's pieces ----------------------------------------------------------------------

// A ring (torus) seen a little from above: an outer ellipse with the hole cut, lit from the top.
Sprite PaintRing(const std::string& name, const std::function<Color(P)>& base) {
    // The ring is built in three layers: a dark copy 3 pixels lower for its thickness, the lit
    // body, and the highlight. The hole is taken out of all three, so what lies behind shows
    // through.
    Painter p(120, 56, name.c_str());
    const P c{60, 28};
    auto outer = [c](P q) { return EllipseD(q, c, 56, 24); };
    // The hole sits 3 pixels above the centre, which makes the near rim thicker (19 pixels) than
    // the far one (13), as seen from above.
    auto hole = [c](P q) { return EllipseD(q, {c.x, c.y - 3}, 26, 8); };
    auto body = [&](P q) { return std::max(outer(q), -hole(q)); };
    p.Fill(
        [&](P q) {
            return std::max(EllipseD(q, {c.x, c.y + 3}, 56, 24), -hole(q));
        },
        [&](P q) { return Scale(base(q), 0.55f); });
    p.Fill(body, [&](P q) {
        // Brightness falls from 1.12 at y = 6 to 0.67 at y = 50.
        const float lit = 1.12f - 0.45f * std::clamp((q.y - 6.0f) / 44.0f, 0.0f, 1.0f);
        return Scale(base(q), lit);
    });
    // A soft highlight along the upper rim.
    p.Fill(
        [&](P q) {
            // The highlight's ellipse overlaps the hole; the max with the body keeps it on the
            // rim.
            return std::max(body(q), EllipseD(q, {c.x - 8, c.y - 12}, 36, 7));
        },
        Shade(1.0f, 0.35f));
    return Sprite(p.Done());
}

}  // namespace

Color RingColor(int typeId) {
    // The board's own colours, so that the tutorial and the result card teach the same rings.
    return RingPalette::Color(typeId);
}

Sprite Panel() {
    return Cached("panel", MakePanel);
}
Sprite Inset() {
    return Cached("inset", MakeInset);
}
Sprite Button() {
    return Cached("button", MakeButton);
}
Sprite Pill() {
    return Cached("pill", MakePill);
}
Sprite Gradient() {
    return Cached("gradient", MakeGradient);
}
Sprite Ribbon() {
    return Cached("ribbon", MakeRibbon);
}
Sprite Circle() {
    return Cached("circle", MakeCircle);
}
Sprite Glow() {
    return Cached("glow", MakeGlow);
}
Sprite TintedGlow(Color tint) {
    // The key holds the rounded bytes MakeTintedGlow paints with, so tints that round alike share
    // one picture. {0.55, 0.60, 1.0, 0.07} gives "glow.140.153.255.18". Any other set of bytes
    // adds a picture to the memo, so a tint that changes from frame to frame would keep adding
    // more.
    const std::string key = "glow." + std::to_string(Byte(tint.r)) + "." + std::to_string(Byte(tint.g)) +
                            "." + std::to_string(Byte(tint.b)) + "." + std::to_string(Byte(tint.a));
    return Cached(key, [tint] { return MakeTintedGlow(tint); });
}
Sprite Burst() {
    return Cached("burst", MakeBurst);
}
Sprite Star() {
    return Cached("star", MakeStar);
}
Sprite Sparkle() {
    return Cached("sparkle", MakeSparkle);
}
Sprite Coin() {
    return Cached("coin", MakeCoin);
}
Sprite Trophy() {
    return Cached("trophy", MakeTrophy);
}
Sprite Pause() {
    return Cached("pause", MakePause);
}
Sprite ListIcon() {
    return Cached("list", MakeListIcon);
}
Sprite Close() {
    return Cached("close", MakeClose);
}
Sprite Share() {
    return Cached("share", MakeShare);
}
Sprite Home() {
    return Cached("home", MakeHome);
}
Sprite Replay() {
    return Cached("replay", MakeReplay);
}
Sprite Hand() {
    return Cached("hand", MakeHand);
}

Sprite Ring(int typeId) {
    // Clamped before the key is made, so that type 12 shares "ring9" instead of painting the same
    // ring under a new key. The upper limit must stay at RingPalette::kKinds - 1.
    const int id = std::clamp(typeId, 0, 9);
    return Cached("ring" + std::to_string(id), [id] {
        const Color c = RingColor(id);
        return PaintRing("result_ring_" + std::to_string(id), [c](P) { return c; });
    });
}

}  // namespace ResultArt
