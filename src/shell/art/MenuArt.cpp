#include "shell/art/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace MenuArt {
namespace {

using engine::Color;
using engine::Sprite;
using engine::Texture;

struct P {
    float x, y;
};

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distances in pixels (negative inside), the shapes every picture is made of.
float Circle(P p, P c, float r) { return Len(p.x - c.x, p.y - c.y) - r; }

float Box(P p, P c, P half, float r) {
    const float qx = std::abs(p.x - c.x) - half.x + r;
    const float qy = std::abs(p.y - c.y) - half.y + r;
    return Len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(P p, P a, P b, float r) {
    const float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float h = std::clamp((px * bx + py * by) / std::max(1e-6f, bx * bx + by * by), 0.0f, 1.0f);
    return Len(px - bx * h, py - by * h) - r;
}

float Polyline(P p, const std::vector<P>& pts, float r) {
    float d = 1e9f;
    for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, Segment(p, pts[i], pts[i + 1], r));
    return d;
}

float Polygon(P p, const std::vector<P>& v) {
    float d = 1e9f;
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float h = std::clamp((wx * ex + wy * ey) / std::max(1e-6f, ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, Len(wx - ex * h, wy - ey * h));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * d;
}

// Points on a circular arc, angles in degrees (0 = right, 90 = down on the picture).
std::vector<P> Arc(P c, float r, float from_deg, float to_deg, int steps = 24) {
    std::vector<P> pts;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from_deg + (to_deg - from_deg) * static_cast<float>(i) / steps) * engine::kDegToRad;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

std::vector<P> StarPoints(P c, float outer, float inner, int points = 5) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = (-90.0f + 180.0f / points * i) * engine::kDegToRad;
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

using Sdf = std::function<float(P)>;
using Paint = std::function<Color(P)>;

// Paints shapes into a texture with smooth edges.
class Painter {
public:
    Painter(int w, int h, const char* name) : tex_(Texture::Create(w, h, name)) {}

    void Fill(const Sdf& sdf, const Paint& paint) {
        for (int y = 0; y < tex_->height(); ++y) {
            for (int x = 0; x < tex_->width(); ++x) {
                const P p{x + 0.5f, y + 0.5f};
                const float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                Color c = paint(p);
                c.a *= cover;
                tex_->BlendPixel(x, y, c);
            }
        }
    }
    void Fill(const Sdf& sdf, Color c) {
        Fill(sdf, [c](P) { return c; });
    }
    // A soft shadow: the shape blurred outwards by `spread` pixels.
    void Shadow(const Sdf& sdf, float spread, Color c) {
        Fill([&](P p) { return sdf(p) - spread; },
             [&](P p) {
                 const float d = sdf(p);
                 const float t = std::clamp(1.0f - d / spread, 0.0f, 1.0f);
                 return Color{c.r, c.g, c.b, c.a * t * t};
             });
    }
    // Removes what lies inside the shape (cut-outs of icons).
    void Cut(const Sdf& sdf) {
        for (int y = 0; y < tex_->height(); ++y) {
            for (int x = 0; x < tex_->width(); ++x) {
                const float cover = std::clamp(0.5f - sdf({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                engine::Rgba8 px = tex_->GetPixel8(x, y);
                px.a = static_cast<uint8_t>(std::lround(px.a * (1.0f - cover)));
                tex_->SetPixel8(x, y, px);
            }
        }
    }
    std::shared_ptr<Texture> Done() { return tex_; }

private:
    std::shared_ptr<Texture> tex_;
};

Color Shade(float v, float a = 1.0f) { return {v, v, v, a}; }

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Sprite Sliced(std::shared_ptr<Texture> tex, float border) {
    Sprite s(std::move(tex));
    s.border = {border, border, border, border};
    return s;
}

// Each picture is painted once and shared.
Sprite Cached(const std::string& key, const std::function<Sprite()>& make) {
    static std::map<std::string, Sprite> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    return cache.emplace(key, make()).first->second;
}

Sprite MakePanel() {
    Painter p(128, 128, "menu_panel");
    auto body = [](P q) { return Box(q, {64, 62}, {54, 52}, 30); };
    p.Shadow([](P q) { return Box(q, {64, 68}, {54, 52}, 30); }, 10, {0, 0, 0, 0.35f});
    p.Fill(body, [](P q) { return Shade(1.0f - 0.05f * (q.y / 128.0f)); });
    p.Fill([&](P q) { return std::max(body(q), -(body(q) + 3.0f)); }, Shade(0.82f, 0.9f));
    return Sliced(p.Done(), 44);
}

Sprite MakeInset() {
    Painter p(96, 96, "menu_inset");
    auto body = [](P q) { return Box(q, {48, 48}, {44, 44}, 20); };
    p.Fill(body, Shade(1.0f));
    // An inner shadow along the top edge makes it read as sunken.
    p.Fill([&](P q) { return std::max(body(q), q.y - 16.0f); },
           [](P q) { return Shade(0.0f, 0.10f * std::clamp(1.0f - (q.y - 4.0f) / 12.0f, 0.0f, 1.0f)); });
    return Sliced(p.Done(), 28);
}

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

Sprite MakePill() {
    Painter p(96, 64, "menu_pill");
    p.Fill([](P q) { return Box(q, {48, 32}, {46, 30}, 30); }, Shade(1.0f));
    return Sliced(p.Done(), 31);
}

Sprite MakeRoundButton() {
    Painter p(136, 144, "menu_round_button");
    p.Shadow([](P q) { return Circle(q, {68, 76}, 60); }, 6, {0, 0, 0, 0.30f});
    p.Fill([](P q) { return Circle(q, {68, 74}, 60); }, Shade(0.62f));
    p.Fill([](P q) { return Circle(q, {68, 66}, 60); },
           [](P q) { return Shade(1.0f - 0.16f * std::clamp((q.y - 6.0f) / 120.0f, 0.0f, 1.0f)); });
    p.Fill([](P q) { return Box(q, {68, 36}, {36, 18}, 18); }, Shade(1.0f, 0.16f));
    return Sprite(p.Done());
}

Sprite MakeCircle() {
    Painter p(128, 128, "menu_circle");
    p.Fill([](P q) { return Circle(q, {64, 64}, 62); }, Shade(1.0f));
    return Sprite(p.Done());
}

Sprite MakeGradient() {
    Painter p(8, 256, "menu_gradient");
    p.Fill([](P) { return -10.0f; },
           [](P q) { return Mix(Palette::BackgroundTop, Palette::BackgroundBottom, q.y / 256.0f); });
    return Sprite(p.Done());
}

Sprite MakeRing(Color c) {
    Painter p(128, 128, "menu_ring");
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
    return std::min(Box(q, {30, 64}, {12, 16}, 3),
                    Polygon(q, {{36, 50}, {62, 26}, {62, 102}, {36, 78}}));
}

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
            p.Fill([](P q) { return std::min(Segment(q, {78, 46}, {112, 82}, 6), Segment(q, {112, 46}, {78, 82}, 6)); },
                   kWhite);
        }
        break;
    case Icon::Music:
        p.Fill(NoteShape, kWhite);
        break;
    case Icon::MusicOff:
        p.Fill(NoteShape, kWhite);
        p.Cut([](P q) { return Segment(q, {14, 14}, {114, 114}, 12); });
        p.Fill([](P q) { return Segment(q, {18, 18}, {110, 110}, 6); }, kWhite);
        break;
    case Icon::CloudUp:
    case Icon::CloudDown:
    case Icon::CloudOn:
    case Icon::CloudOff:
        p.Fill(CloudShape, kWhite);
        if (icon == Icon::CloudUp) {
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
            float d = std::max(Box(q, {64, 44}, {30, 30}, 6), -Box(q, {64, 6}, {40, 10}, 0));
            d = std::min(d, Polygon(q, {{34, 40}, {94, 40}, {80, 76}, {48, 76}}));
            d = std::min(d, Circle(q, {64, 62}, 26));
            return d;
        };
        p.Fill([&](P q) {
            float d = cup(q);
            d = std::min(d, std::abs(Circle(q, {30, 46}, 14)) - 5.0f);
            d = std::min(d, std::abs(Circle(q, {98, 46}, 14)) - 5.0f);
            d = std::min(d, Box(q, {64, 92}, {7, 10}, 2));
            d = std::min(d, Box(q, {64, 108}, {28, 8}, 4));
            return d;
        }, kWhite);
        break;
    }
    case Icon::Medal: {
        p.Fill([](P q) {
            return std::min(Polygon(q, {{34, 10}, {56, 10}, {72, 56}, {52, 60}}),
                            Polygon(q, {{94, 10}, {72, 10}, {56, 56}, {76, 60}}));
        }, kWhite);
        p.Fill([](P q) { return Circle(q, {64, 82}, 34); }, kWhite);
        p.Cut([](P q) { return Polygon(q, StarPoints({64, 84}, 20, 9)); });
        break;
    }
    case Icon::Star:
        p.Fill([](P q) { return Polygon(q, StarPoints({64, 68}, 56, 24)) - 4.0f; }, kWhite);
        break;
    case Icon::MoreGames:
        p.Fill([](P q) {
            float d = Box(q, {40, 40}, {22, 22}, 8);
            d = std::min(d, Box(q, {88, 40}, {22, 22}, 8));
            d = std::min(d, Box(q, {40, 88}, {22, 22}, 8));
            return std::min(d, Circle(q, {88, 88}, 23));
        }, kWhite);
        break;
    case Icon::Exit:
        p.Fill([](P q) {
            return std::min(std::max(Box(q, {46, 64}, {32, 48}, 8), -Box(q, {46, 64}, {20, 36}, 2)),
                            Box(q, {74, 64}, {6, 14}, 0));
        }, kWhite);
        p.Fill([](P q) {
            return std::min(Segment(q, {56, 64}, {108, 64}, 7), Polygon(q, {{120, 64}, {96, 40}, {96, 88}}));
        }, kWhite);
        break;
    case Icon::Globe:
        p.Fill([](P q) {
            float d = std::abs(Circle(q, {64, 64}, 50)) - 6.0f;
            // The meridian: an ellipse, as a circle of a squeezed space.
            const P e{64 + (q.x - 64) * 2.2f, q.y};
            d = std::min(d, (std::abs(Circle(e, {64, 64}, 50)) - 12.0f) / 2.2f);
            d = std::min(d, Segment(q, {14, 64}, {114, 64}, 5));
            d = std::min(d, std::max(Segment(q, {22, 40}, {106, 40}, 5), Circle(q, {64, 64}, 50)));
            d = std::min(d, std::max(Segment(q, {22, 88}, {106, 88}, 5), Circle(q, {64, 64}, 50)));
            return std::max(d, Circle(q, {64, 64}, 56));
        }, kWhite);
        break;
    case Icon::Check:
        p.Fill([](P q) { return Polyline(q, {{22, 66}, {52, 96}, {108, 34}}, 12); }, kWhite);
        break;
    case Icon::Close:
        p.Fill([](P q) { return std::min(Segment(q, {30, 30}, {98, 98}, 11), Segment(q, {98, 30}, {30, 98}, 11)); },
               kWhite);
        break;
    case Icon::Play:
        p.Fill([](P q) { return Polygon(q, {{40, 22}, {108, 64}, {40, 106}}) - 6.0f; }, kWhite);
        break;
    case Icon::Crown:
        p.Fill([](P q) {
            float d = Polygon(q, {{14, 40}, {40, 66}, {64, 24}, {88, 66}, {114, 40}, {104, 96}, {24, 96}}) - 3.0f;
            d = std::min(d, Circle(q, {14, 36}, 9));
            d = std::min(d, Circle(q, {64, 20}, 9));
            d = std::min(d, Circle(q, {114, 36}, 9));
            return std::min(d, Box(q, {64, 106}, {42, 7}, 3));
        }, kWhite);
        break;
    case Icon::Hourglass:
        p.Fill([](P q) {
            float d = Box(q, {64, 14}, {40, 7}, 3);
            d = std::min(d, Box(q, {64, 114}, {40, 7}, 3));
            d = std::min(d, Polygon(q, {{32, 20}, {96, 20}, {70, 64}, {96, 108}, {32, 108}, {58, 64}}));
            return d;
        }, kWhite);
        p.Cut([](P q) { return Polygon(q, {{44, 28}, {84, 28}, {64, 56}}); });
        break;
    }
    return Sprite(p.Done());
}

// --- gold -------------------------------------------------------------------------------------

void PaintCoin(Painter& p, P c, float r) {
    const Color rim{0.80f, 0.52f, 0.08f, 1};
    const Color face{1.0f, 0.82f, 0.22f, 1};
    const Color light{1.0f, 0.95f, 0.60f, 1};
    p.Fill([=](P q) { return Circle(q, {c.x, c.y + r * 0.10f}, r); }, Color{0.60f, 0.36f, 0.04f, 1});
    p.Fill([=](P q) { return Circle(q, c, r); }, rim);
    p.Fill([=](P q) { return Circle(q, c, r * 0.82f); }, [=](P q) {
        return Mix(light, face, std::clamp((q.y - (c.y - r)) / (2 * r), 0.0f, 1.0f));
    });
    p.Fill([=](P q) { return Polygon(q, StarPoints(c, r * 0.48f, r * 0.21f)); }, Color{0.86f, 0.58f, 0.10f, 1});
    p.Fill([=](P q) { return Segment(q, {c.x - r * 0.45f, c.y - r * 0.45f}, {c.x - r * 0.15f, c.y - r * 0.62f}, r * 0.07f); },
           Color{1, 1, 1, 0.7f});
}

Sprite MakeCoin() {
    Painter p(128, 128, "menu_coin");
    PaintCoin(p, {64, 60}, 54);
    return Sprite(p.Done());
}

Sprite MakeGoldPile(int size) {
    Painter p(192, 160, "menu_gold_pile");
    std::vector<std::pair<P, float>> coins;
    switch (std::clamp(size, 0, 3)) {
    case 0:
        coins = {{{96, 84}, 46}};
        break;
    case 1:
        coins = {{{62, 100}, 38}, {{130, 100}, 38}, {{96, 70}, 40}};
        break;
    case 2:
        coins = {{{46, 114}, 32}, {{96, 118}, 32}, {{146, 114}, 32}, {{70, 84}, 34}, {{122, 84}, 34}, {{96, 52}, 36}};
        break;
    default:
        coins = {{{30, 126}, 26}, {{74, 130}, 28}, {{118, 130}, 28}, {{162, 126}, 26}, {{52, 98}, 28},
                 {{96, 102}, 30}, {{140, 98}, 28}, {{74, 70}, 30}, {{120, 70}, 30}, {{96, 40}, 32}};
        p.Fill([](P q) { return Polygon(q, StarPoints({168, 30}, 18, 5, 4)); }, Color{1, 1, 0.85f, 0.95f});
        p.Fill([](P q) { return Polygon(q, StarPoints({26, 46}, 12, 3, 4)); }, Color{1, 1, 0.85f, 0.9f});
        break;
    }
    for (const auto& [c, r] : coins) PaintCoin(p, c, r);
    return Sprite(p.Done());
}

Color ItemColour(int id) {
    switch (id) {
    case 1: return Palette::Teal;
    case 2: case 3: return Palette::Blue;
    case 4: case 5: return Palette::Green;
    case 6: return Palette::Purple;
    case 7: case 8: return Palette::Orange;
    default: return Palette::Grey;
    }
}

Sprite MakeItemIcon(int id) {
    Painter p(128, 128, "menu_item_icon");
    const Color base = ItemColour(id);
    p.Fill([](P q) { return Box(q, {64, 66}, {58, 58}, 26); }, Mix(base, Color{0, 0, 0, 1}, 0.3f));
    p.Fill([](P q) { return Box(q, {64, 62}, {58, 58}, 26); },
           [&](P q) { return Mix(Mix(base, kWhite, 0.25f), base, q.y / 128.0f); });
    const Color ink = kWhite;
    auto pips = [&](int n, P at) {
        for (int i = 0; i < n; ++i) {
            const float x = at.x + (i - (n - 1) * 0.5f) * 22.0f;
            p.Fill([=](P q) { return std::min(Segment(q, {x - 7, at.y}, {x + 7, at.y}, 3.5f),
                                              Segment(q, {x, at.y - 7}, {x, at.y + 7}, 3.5f)); }, ink);
        }
    };
    switch (id) {
    case 1:  // the next ring shown ahead: an eye
        p.Fill([](P q) {
            return std::max(Circle(q, {64, 110}, 62), Circle(q, {64, 18}, 62));
        }, ink);
        p.Fill([](P q) { return Circle(q, {64, 64}, 20); }, base);
        p.Fill([](P q) { return Circle(q, {64, 64}, 10); }, Palette::Ink);
        break;
    case 2:
    case 3:  // a larger cart
        p.Fill([](P q) { return Box(q, {64, 62}, {38, 18}, 6); }, ink);
        p.Fill([&](P q) { return std::min(Circle(q, {40, 90}, 10), Circle(q, {88, 90}, 10)); }, ink);
        pips(id == 2 ? 1 : 2, {64, 28});
        break;
    case 4:
    case 5:  // slower rings: a clock with its hands
        p.Fill([](P q) { return std::abs(Circle(q, {64, 68}, 36)) - 6.0f; }, ink);
        p.Fill([](P q) { return std::min(Segment(q, {64, 68}, {64, 46}, 5), Segment(q, {64, 68}, {80, 76}, 5)); }, ink);
        p.Fill([&](P q) {
            float d = Polyline(q, {{18, 18}, {28, 26}, {18, 34}}, 4);
            if (id == 5) d = std::min(d, Polyline(q, {{30, 18}, {40, 26}, {30, 34}}, 4));
            return d;
        }, ink);
        break;
    case 6: {  // the wild ring
        const Color cs[] = {Palette::Red, Palette::Orange, Palette::Gold, Palette::Green, Palette::Blue, Palette::Purple};
        for (int i = 0; i < 6; ++i) {
            const float a0 = i * 60.0f, a1 = a0 + 60.0f;
            p.Fill([=](P q) {
                float ang = std::atan2(q.y - 64, q.x - 64) / engine::kDegToRad;
                if (ang < 0) ang += 360.0f;
                const float ring = std::abs(Circle(q, {64, 64}, 34)) - 13.0f;
                return (ang >= a0 && ang < a1) ? ring : 1e9f;
            }, cs[i]);
        }
        p.Fill([](P q) { return Polygon(q, StarPoints({64, 64}, 14, 6)); }, ink);
        break;
    }
    case 7:
    case 8:  // longer waits: an hourglass
        p.Fill([](P q) {
            float d = Box(q, {64, 30}, {26, 5}, 2);
            d = std::min(d, Box(q, {64, 98}, {26, 5}, 2));
            return std::min(d, Polygon(q, {{44, 34}, {84, 34}, {68, 64}, {84, 94}, {44, 94}, {60, 64}}));
        }, ink);
        pips(id == 7 ? 1 : 2, {100, 30});
        break;
    default:
        p.Fill([](P q) { return Polygon(q, StarPoints({64, 64}, 36, 16)); }, ink);
        break;
    }
    return Sprite(p.Done());
}

std::string ColourKey(Color c) {
    return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
           std::to_string(std::lround(c.b * 255));
}

}  // namespace

Sprite Panel() { return Cached("panel", MakePanel); }
Sprite PanelInset() { return Cached("inset", MakeInset); }
Sprite Button() { return Cached("button", MakeButton); }
Sprite Pill() { return Cached("pill", MakePill); }
Sprite RoundButton() { return Cached("round", MakeRoundButton); }
Sprite Circle() { return Cached("circle", MakeCircle); }
Sprite Gradient() { return Cached("gradient", MakeGradient); }
Sprite Ring(engine::Color c) {
    return Cached("ring" + ColourKey(c), [c] { return MakeRing(c); });
}
Sprite IconSprite(Icon icon) {
    return Cached("icon" + std::to_string(static_cast<int>(icon)), [icon] { return MakeIcon(icon); });
}
Sprite Coin() { return Cached("coin", MakeCoin); }
Sprite GoldPile(int size) {
    const int s = std::clamp(size, 0, 3);
    return Cached("pile" + std::to_string(s), [s] { return MakeGoldPile(s); });
}
Sprite ItemIcon(int itemId) {
    return Cached("item" + std::to_string(itemId), [itemId] { return MakeItemIcon(itemId); });
}

}  // namespace MenuArt
