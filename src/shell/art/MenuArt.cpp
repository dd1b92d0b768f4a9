/*
 * Paints the menus' tintable keys, pills, rings and icons from distance shapes, and forwards the
 * panels, backdrop, gold, item pictures and glossy keys to GameArt. A getter for a picture painted
 * here hands Cached a key and a Make function, which runs only when neither the memo nor the art
 * cache has the sprite. A shape's distance is negative inside, so min joins shapes, max with a
 * negated shape cuts a hole, and abs minus a width leaves an outline. PaintAhead and CacheAhead
 * fill the same memo beforehand from AheadKeys, so its keys and makers must match those of the
 * getters.
 */
#include "shell/art/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "shell/art/GameArt.h"
#include "shell/art/Painter.h"
#include "shell/art/RingPalette.h"

namespace MenuArt {
namespace {

using engine::Color;
using engine::Sprite;
using engine::Texture;

using art::P;
using art::Painter;
using art::Shade;
using engine::paint::Box;
using engine::paint::Circle;
using engine::paint::Mix;
using engine::paint::Polygon;
using engine::paint::Segment;

const std::vector<P>& StarPoints(P c, float outer, float inner, int points = 5) {
    return engine::paint::StarPoints(c, outer, inner, points);
}

// The distance to the nearest stretch of an open line, r being half the stroke's width. With fewer
// than two points the loop never runs and 1e9 comes back, which is far outside, so nothing is
// painted.
float Polyline(P p, const std::vector<P>& pts, float r) {
    float d = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, Segment(p, pts[i], pts[i + 1], r));
    return d;
}

// Points on a circular arc, angles in degrees (0 = right, 90 = down on the picture).
std::vector<P> Arc(P c, float r, float from_deg, float to_deg, int steps = 24) {
    // Both ends are included, so the list has steps + 1 points. Angles may run past 360 to cross
    // the right-hand side: 180 to 405 goes from the left over the top and ends at the lower right.
    std::vector<P> pts;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from_deg + (to_deg - from_deg) * static_cast<float>(i) / steps) * engine::kDegToRad;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

Sprite Sliced(std::shared_ptr<Texture> tex, float border) {
    return art::Sliced(std::move(tex), border, border, border, border);
}

// Each picture is painted once and shared.
Sprite Cached(const std::string& key, const std::function<Sprite()>& make) {
    // AheadKeys spells this prefix out in full, so a change here has to be made there too, or a
    // picture painted ahead is not found.
    return art::Memo("menu." + key, make);
}

// The layers go from back to front, since each covers the last. The lip ends at y 116 and the face
// at 104, which leaves a 12 pixel darker edge below. The face fades from 1.0 at y 6 to 0.84 at y
// 102, so at y 54 it is 0.92. Margins of 40 leave a middle of 32 by 40 pixels to stretch.
Sprite MakeButton() {
    Painter p(112, 120, "menu_button");
    auto lip = [](P q) { return Box(q, {56, 62}, {52, 54}, 26); };
    auto face = [](P q) { return Box(q, {56, 54}, {52, 50}, 26); };
    p.Shadow([](P q) { return Box(q, {56, 66}, {52, 52}, 26); }, 5, {0, 0, 0, 0.28f});
    p.Fill(lip, Shade(0.62f));
    p.Fill(face, [](P q) { return Shade(1.0f - 0.16f * std::clamp((q.y - 6.0f) / 96.0f, 0.0f, 1.0f)); });
    // A gloss band along the top half.
    p.Fill([](P q) { return Box(q, {56, 30}, {42, 16}, 16); }, Shade(1.0f, 0.16f));
    return Sliced(p.Done(), 40);
}

// The corner radius equals half the height, 30, which rounds the ends fully. Margins of 31 leave a
// middle of 34 by 2 pixels to stretch.
Sprite MakePill() {
    Painter p(96, 64, "menu_pill");
    p.Fill([](P q) { return Box(q, {48, 32}, {46, 30}, 30); }, Shade(1.0f));
    return Sliced(p.Done(), 31);
}

// Lip and face are the same disc set 8 pixels apart, so the lip shows as a crescent below. The
// sprite has no slice margins because stretching a middle would spoil the circle.
Sprite MakeRoundButton() {
    Painter p(136, 144, "menu_round_button");
    p.Shadow([](P q) { return Circle(q, {68, 76}, 60); }, 6, {0, 0, 0, 0.30f});
    p.Fill([](P q) { return Circle(q, {68, 74}, 60); }, Shade(0.62f));
    p.Fill(
        [](P q) {
            return Circle(q, {68, 66}, 60);
        },
        [](P q) { return Shade(1.0f - 0.16f * std::clamp((q.y - 6.0f) / 120.0f, 0.0f, 1.0f)); });
    p.Fill([](P q) { return Box(q, {68, 36}, {36, 18}, 18); }, Shade(1.0f, 0.16f));
    return Sprite(p.Done());
}

Sprite MakeCircle() {
    Painter p(128, 128, "menu_circle");
    p.Fill([](P q) { return Circle(q, {64, 64}, 62); }, Shade(1.0f));
    return Sprite(p.Done());
}

Sprite MakeRing(Color c) {
    Painter p(128, 128, "menu_ring");
    // A circle line of radius 44 thickened by 16 to both sides: the band runs from radius 28 to
    // 60.
    auto ring = [](P q) { return std::abs(Circle(q, {64, 64}, 44)) - 16.0f; };
    p.Fill(ring, [c](P q) {
        const float t = std::clamp((q.y - 20.0f) / 88.0f, 0.0f, 1.0f);
        return Mix(Mix(c, Color::White(), 0.35f), Mix(c, Color{0, 0, 0, 1}, 0.25f), t);
    });
    p.Fill([](P q) { return Segment(q, {40, 36}, {56, 28}, 4); }, Shade(1.0f, 0.55f));
    return Sprite(p.Done());
}

// --- icons -----------------------------------------------------------------------------------

const Color kWhite = Color::White();

float CloudShape(P q) {
    float d = Circle(q, {44, 72}, 22);
    d = std::min(d, Circle(q, {66, 56}, 28));
    d = std::min(d, Circle(q, {90, 72}, 20));
    d = std::min(d, Box(q, {66, 82}, {44, 14}, 14));
    return d;
}

float SpeakerShape(P q) {
    return std::min(Box(q, {30, 64}, {12, 16}, 3), Polygon(q, {{36, 50}, {62, 26}, {62, 102}, {36, 78}}));
}

// The stems are 5 to each side of x 53 and x 105, so the beam's corners at 48 and 110 meet their
// outer edges. Move a stem and the beam has to follow.
float NoteShape(P q) {
    float d = Circle(q, {40, 94}, 15);
    d = std::min(d, Circle(q, {92, 82}, 15));
    d = std::min(d, Segment(q, {53, 94}, {53, 34}, 5));
    d = std::min(d, Segment(q, {105, 82}, {105, 22}, 5));
    d = std::min(d, Polygon(q, {{48, 26}, {110, 12}, {110, 30}, {48, 44}}));
    return d;
}

float GearShape(P q) {
    float d = Circle(q, {64, 64}, 36);
    for (int i = 0; i < 8; ++i) {
        const float a = i * 45.0f * engine::kDegToRad;
        const P c{64 + 44 * std::cos(a), 64 + 44 * std::sin(a)};
        // A tooth: a short box turned to point outwards.
        const float ca = std::cos(-a), sa = std::sin(-a);
        // The sample is turned back by the tooth's angle, so that x points outwards from the gear.
        // For i = 2 the tooth sits at (64, 108), and the sample (64, 120) becomes (12, 0), on its
        // outer edge. Teeth reach from radius 32 to 56 and overlap the body of radius 36, which
        // leaves no gap.
        const P local{(q.x - c.x) * ca - (q.y - c.y) * sa, (q.x - c.x) * sa + (q.y - c.y) * ca};
        d = std::min(d, Box(local, {0, 0}, {12, 11}, 3));
    }
    return std::max(d, -Circle(q, {64, 64}, 15));
}

Sprite MakeIcon(Icon icon) {
    Painter p(128, 128, "menu_icon");
    switch (icon) {
        case Icon::Gear:
            p.Fill(GearShape, kWhite);
            break;
        case Icon::Help: {
            // The hook starts at (40, 46), passes over the top at (64, 22) and ends near (81, 63).
            // The extra point then draws the line back to the middle, above the dot.
            auto hook = Arc({64, 46}, 24, 180, 405, 28);
            hook.push_back({64, 80});
            p.Fill([&](P q) { return std::min(Polyline(q, hook, 9), Circle(q, {64, 104}, 10)); }, kWhite);
            break;
        }
        case Icon::Speaker:
        case Icon::SpeakerOff:
            p.Fill(SpeakerShape, kWhite);
            if (icon == Icon::Speaker) {
                auto w1 = Arc({62, 64}, 20, -45, 45), w2 = Arc({62, 64}, 40, -48, 48);
                p.Fill([&](P q) { return std::min(Polyline(q, w1, 5), Polyline(q, w2, 5)); }, kWhite);
            } else {
                p.Fill(
                    [](P q) {
                        return std::min(Segment(q, {78, 46}, {112, 82}, 6),
                                        Segment(q, {112, 46}, {78, 82}, 6));
                    },
                    kWhite);
            }
            break;
        case Icon::Music:
            p.Fill(NoteShape, kWhite);
            break;
        case Icon::MusicOff:
            p.Fill(NoteShape, kWhite);
            // The cut has to come before the stroke, or it would erase it. Being 12 to each side
            // against the stroke's 6, it leaves a clear gap of 6 pixels along both edges; CloudOff
            // does the same.
            p.Cut([](P q) { return Segment(q, {14, 14}, {114, 114}, 12); });
            p.Fill([](P q) { return Segment(q, {18, 18}, {110, 110}, 6); }, kWhite);
            break;
        case Icon::CloudUp:
        case Icon::CloudDown:
        case Icon::CloudOn:
        case Icon::CloudOff:
            p.Fill(CloudShape, kWhite);
            if (icon == Icon::CloudUp) {
                // The arrow is a hole in the cloud, so whatever lies behind the icon shows
                // through. Head and stem overlap by 2 pixels at y 70 to 72 to avoid a seam.
                p.Cut([](P q) {
                    return std::min(Polygon(q, {{66, 52}, {84, 72}, {48, 72}}), Box(q, {66, 82}, {7, 12}, 2));
                });
            } else if (icon == Icon::CloudDown) {
                p.Cut([](P q) {
                    return std::min(Polygon(q, {{66, 92}, {48, 72}, {84, 72}}), Box(q, {66, 62}, {7, 12}, 2));
                });
            } else if (icon == Icon::CloudOn) {
                p.Cut([](P q) { return Polyline(q, {{50, 72}, {62, 84}, {84, 60}}, 6); });
            } else {
                p.Cut([](P q) { return Segment(q, {16, 16}, {112, 112}, 12); });
                p.Fill([](P q) { return Segment(q, {20, 20}, {108, 108}, 6); }, kWhite);
            }
            break;
        case Icon::Trophy: {
            auto cup = [](P q) {
                // The subtracted box reaches down to y 16 and trims the top 2 pixels of the cup,
                // which flattens the rim.
                float d = std::max(Box(q, {64, 44}, {30, 30}, 6), -Box(q, {64, 6}, {40, 10}, 0));
                d = std::min(d, Polygon(q, {{34, 40}, {94, 40}, {80, 76}, {48, 76}}));
                d = std::min(d, Circle(q, {64, 62}, 26));
                return d;
            };
            p.Fill(
                [&](P q) {
                    float d = cup(q);
                    d = std::min(d, std::abs(Circle(q, {30, 46}, 14)) - 5.0f);
                    d = std::min(d, std::abs(Circle(q, {98, 46}, 14)) - 5.0f);
                    d = std::min(d, Box(q, {64, 92}, {7, 10}, 2));
                    d = std::min(d, Box(q, {64, 108}, {28, 8}, 4));
                    return d;
                },
                kWhite);
            break;
        }
        case Icon::Medal: {
            p.Fill(
                [](P q) {
                    return std::min(Polygon(q, {{34, 10}, {56, 10}, {72, 56}, {52, 60}}),
                                    Polygon(q, {{94, 10}, {72, 10}, {56, 56}, {76, 60}}));
                },
                kWhite);
            p.Fill([](P q) { return Circle(q, {64, 82}, 34); }, kWhite);
            // The star is cut last: a disc painted after it would fill it again.
            p.Cut([](P q) { return Polygon(q, StarPoints({64, 84}, 20, 9)); });
            break;
        }
        case Icon::Star:
            // Taking 4 off the distance grows the outline by 4 pixels and rounds its points. Play
            // and Crown use the same trick with 6 and 3.
            p.Fill([](P q) { return Polygon(q, StarPoints({64, 68}, 56, 24)) - 4.0f; }, kWhite);
            break;
        case Icon::MoreGames:
            p.Fill(
                [](P q) {
                    float d = Box(q, {40, 40}, {22, 22}, 8);
                    d = std::min(d, Box(q, {88, 40}, {22, 22}, 8));
                    d = std::min(d, Box(q, {40, 88}, {22, 22}, 8));
                    return std::min(d, Circle(q, {88, 88}, 23));
                },
                kWhite);
            break;
        case Icon::Exit:
            p.Fill(
                [](P q) {
                    return std::min(std::max(Box(q, {46, 64}, {32, 48}, 8), -Box(q, {46, 64}, {20, 36}, 2)),
                                    Box(q, {74, 64}, {6, 14}, 0));
                },
                kWhite);
            p.Fill(
                [](P q) {
                    return std::min(Segment(q, {56, 64}, {108, 64}, 7),
                                    Polygon(q, {{120, 64}, {96, 40}, {96, 88}}));
                },
                kWhite);
            break;
        case Icon::Globe:
            p.Fill(
                [](P q) {
                    float d = std::abs(Circle(q, {64, 64}, 50)) - 6.0f;
                    // The meridian: an ellipse, as a circle of a squeezed space.
                    const P e{64 + (q.x - 64) * 2.2f, q.y};
                    // Stretching x by 2.2 makes the circle an ellipse 50 / 2.2, about 23 pixels,
                    // to each side. Dividing the result by 2.2 brings sideways distances back to
                    // pixels, so the line is about 5.5 to each side at the equator.
                    d = std::min(d, (std::abs(Circle(e, {64, 64}, 50)) - 12.0f) / 2.2f);
                    d = std::min(d, Segment(q, {14, 64}, {114, 64}, 5));
                    d = std::min(d, std::max(Segment(q, {22, 40}, {106, 40}, 5), Circle(q, {64, 64}, 50)));
                    d = std::min(d, std::max(Segment(q, {22, 88}, {106, 88}, 5), Circle(q, {64, 64}, 50)));
                    // At the poles the meridian is 12 thick to each side and would reach radius
                    // 62, so everything is clipped to the rim's outer edge at 56.
                    return std::max(d, Circle(q, {64, 64}, 56));
                },
                kWhite);
            break;
        case Icon::Check:
            p.Fill([](P q) { return Polyline(q, {{22, 66}, {52, 96}, {108, 34}}, 12); }, kWhite);
            break;
        case Icon::Close:
            p.Fill(
                [](P q) {
                    return std::min(Segment(q, {30, 30}, {98, 98}, 11), Segment(q, {98, 30}, {30, 98}, 11));
                },
                kWhite);
            break;
        case Icon::Play:
            p.Fill([](P q) { return Polygon(q, {{40, 22}, {108, 64}, {40, 106}}) - 6.0f; }, kWhite);
            break;
        case Icon::Crown:
            p.Fill(
                [](P q) {
                    float d =
                        Polygon(q, {{14, 40}, {40, 66}, {64, 24}, {88, 66}, {114, 40}, {104, 96}, {24, 96}}) -
                        3.0f;
                    d = std::min(d, Circle(q, {14, 36}, 9));
                    d = std::min(d, Circle(q, {64, 20}, 9));
                    d = std::min(d, Circle(q, {114, 36}, 9));
                    return std::min(d, Box(q, {64, 106}, {42, 7}, 3));
                },
                kWhite);
            break;
        case Icon::Hourglass:
            p.Fill(
                [](P q) {
                    float d = Box(q, {64, 14}, {40, 7}, 3);
                    d = std::min(d, Box(q, {64, 114}, {40, 7}, 3));
                    d = std::min(d,
                                 Polygon(q, {{32, 20}, {96, 20}, {70, 64}, {96, 108}, {32, 108}, {58, 64}}));
                    return d;
                },
                kWhite);
            // Only the upper bulb is hollowed, so the lower one stays solid, as if the sand had
            // run down.
            p.Cut([](P q) { return Polygon(q, {{44, 28}, {84, 28}, {64, 56}}); });
            break;
    }
    return Sprite(p.Done());
}

// Gold (1.0, 0.80, 0.20) gives "255,204,51". Alpha is left out, so colours that differ only in
// alpha, or round to the same numbers, share one picture.
std::string ColourKey(Color c) {
    return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
           std::to_string(std::lround(c.b * 255));
}

}  // namespace

Sprite Panel() {
    return GameArt::Instance().Panel();
}
Sprite PanelInset() {
    return GameArt::Instance().PanelInset();
}
Sprite Button() {
    return Cached("button", MakeButton);
}
Sprite Pill() {
    return Cached("pill", MakePill);
}
Sprite RoundButton() {
    return Cached("round", MakeRoundButton);
}
Sprite Circle() {
    return Cached("circle", MakeCircle);
}
Sprite Gradient() {
    return GameArt::Instance().Background();
}
Sprite Ring(engine::Color c) {
    return Cached("ring" + ColourKey(c), [c] { return MakeRing(c); });
}
Sprite IconSprite(Icon icon) {
    return Cached("icon" + std::to_string(static_cast<int>(icon)), [icon] { return MakeIcon(icon); });
}
namespace {

std::vector<std::pair<std::string, std::function<Sprite()>>> AheadKeys() {
    std::vector<std::pair<std::string, std::function<Sprite()>>> keys = {{"menu.button", MakeButton},
                                                                         {"menu.pill", MakePill},
                                                                         {"menu.round", MakeRoundButton},
                                                                         {"menu.circle", MakeCircle}};
    // Hourglass has to stay the last icon, or this bound has to move; an icon beyond it is painted
    // only when first asked for.
    for (int i = 0; i <= static_cast<int>(Icon::Hourglass); ++i) {
        const Icon icon = static_cast<Icon>(i);
        keys.emplace_back("menu.icon" + std::to_string(i), [icon] { return MakeIcon(icon); });
    }
    for (int type = 0; type < RingPalette::kKinds; ++type) {
        const Color c = RingPalette::Color(type);
        keys.emplace_back("menu.ring" + ColourKey(c), [c] { return MakeRing(c); });
    }
    return keys;
}

}  // namespace

void PaintAhead() {
    art::MemoAhead(AheadKeys());
}

std::vector<std::function<void()>> CacheAhead() {
    std::vector<std::function<void()>> steps;
    // The step copies its key and maker because the list is gone by the time it runs. A step whose
    // picture is already in the memo returns at once.
    for (auto& key : AheadKeys()) steps.push_back([key] { art::MemoAhead({key}); });
    return steps;
}

Sprite Coin() {
    return GameArt::Instance().GoldCoin();
}
Sprite GoldPile(int size) {
    // Sizes out of range take the nearest pile: -1 gives 0 and 7 gives 3.
    return GameArt::Instance().GoldPile(std::clamp(size, 0, 3));
}
Sprite ItemIcon(int itemId) {
    return GameArt::Instance().ItemIcon(itemId);
}

Sprite GameButton(Color c) {
    const std::pair<Color, GameArt::ButtonColor> kinds[] = {
        {Palette::Green, GameArt::ButtonColor::Green},   {Palette::Blue, GameArt::ButtonColor::Blue},
        {Palette::Orange, GameArt::ButtonColor::Orange}, {Palette::Red, GameArt::ButtonColor::Red},
        {Palette::Grey, GameArt::ButtonColor::Grey},     {Palette::Gold, GameArt::ButtonColor::Gold}};
    for (const auto& [colour, kind] : kinds) {
        // The colour has to equal a palette constant; there is no nearest match. Purple and Teal
        // have no entry, so a caller must be ready for the empty sprite.
        if (colour == c) return GameArt::Instance().Button(kind);
    }
    return {};
}

}  // namespace MenuArt
