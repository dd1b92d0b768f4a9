/*
 * Paints shapes, glows and text into a texture's pixels on the CPU. A shape is a function giving a
 * point's distance to its outline in pixels, negative inside; the fills sample it at pixel
 * centres, turn it into coverage and blend a colour by that much. Corner lists of polygons and
 * stars are remembered per thread, so asking for the same one again costs only a lookup. Calls
 * build a picture up in order, each working on the pixels the last one left.
 */
#include "engine/render/Paint.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"

namespace engine::paint {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives red 1, green 128/255, blue 0.
Color Hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

Color Mix(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white it mixes towards carries the colour's own alpha, so only the brightness moves.
Color Lighten(Color c, float k) {
    return Mix(c, {1, 1, 1, c.a}, k);
}
Color Darken(Color c, float k) {
    return Mix(c, {0, 0, 0, c.a}, k);
}
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

Color Hsv(float h, float s, float v, float a) {
    // Wrapped twice so that negative hues land in the circle too: -30 becomes 330, then 5.5, which
    // is sector 5 with f = 0.5.
    h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f) / 60.0f;
    const int i = static_cast<int>(h);
    const float f = h - i, p = v * (1 - s), q = v * (1 - s * f), u = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, u, p, a};
        case 1:
            return {q, v, p, a};
        case 2:
            return {p, v, u, a};
        case 3:
            return {p, q, v, a};
        case 4:
            return {u, p, v, a};
        default:
            return {v, p, q, a};
    }
}

float Circle(Vector2 p, Vector2 c, float r) {
    return (p - c).Length() - r;
}

// Exact on the outline only: distances are scaled by the smaller radius. With radii 20 and 10, a
// point 2 pixels beyond the long end gives 1, so the edge there comes out softer. Both radii must
// be non-zero.
float Ellipse(Vector2 p, Vector2 c, Vector2 radii) {
    const Vector2 d{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
    const float k = d.Length();
    return (k - 1.0f) * std::min(radii.x, radii.y);
}

float Box(Vector2 p, Vector2 c, Vector2 half, float r) {
    // A corner radius larger than a half side would turn the box inside out; half sides 10 and 4
    // with r = 6 use 4.
    r = std::min({r, half.x, half.y});
    const float qx = std::fabs(p.x - c.x) - half.x + r;
    const float qy = std::fabs(p.y - c.y) - half.y + r;
    const float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 pa = p - a, ba = b - a;
    // The floor on the divisor lets a segment of no length work: both ends the same gives a circle
    // of halfWidth.
    const float h = Clamp01(Dot(pa, ba) / std::max(1e-6f, Dot(ba, ba)));
    return (pa - ba * h).Length() - halfWidth;
}

float Polygon(Vector2 p, std::span<const Vector2> v) {
    // Too few corners for an area: everything counts as far outside, so a fill draws nothing.
    if (v.size() < 3) return 1e9f;
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * Clamp01(Dot(w, e) / std::max(1e-6f, Dot(e, e)));
        d = std::min(d, Dot(b, b));
        // The sign flips at each edge that crosses the point's height on one side of it, so an odd
        // count means inside, whichever way the corners run. Pairing >= with < counts a corner
        // exactly at that height once, not twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

namespace {

// The corner lists last made on this thread, by what they were made from.
struct CornerList {
    float key[6] = {};
    // An unfilled slot has a key of zeros, which a real request could equal; this keeps it from
    // matching.
    bool used = false;
    std::vector<Vector2> points;
};

// Slots are refilled in turn, whether or not they were hit since. The returned reference is good
// until the sixteenth later miss on this thread refills its slot, so copy the points to keep them
// longer. Each Make type has its own sixteen lists, and keys must match exactly.
template <class Make>
const std::vector<Vector2>& Remembered(const float (&key)[6], Make&& make) {
    thread_local CornerList lists[16];
    thread_local size_t next = 0;
    for (CornerList& l : lists)
        if (l.used && std::equal(std::begin(key), std::end(key), std::begin(l.key))) return l.points;
    CornerList& l = lists[next];
    next = (next + 1) % std::size(lists);
    std::copy(std::begin(key), std::end(key), std::begin(l.key));
    l.used = true;
    l.points.clear();
    make(l.points);
    return l.points;
}

}  // namespace

const std::vector<Vector2>& RegularPolygon(Vector2 c, float r, int sides, float rot) {
    const float key[6] = {0.0f, c.x, c.y, r, static_cast<float>(sides), rot};
    return Remembered(key, [&](std::vector<Vector2>& out) {
        for (int i = 0; i < sides; ++i) {
            const float a = (rot + 360.0f * i / sides) * kDegToRad;
            out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
        }
    });
}

const std::vector<Vector2>& StarPoints(Vector2 c, float outer, float inner, int points, float rot) {
    // A star's key tells it from a polygon's by its (negative) point count.
    const float key[6] = {inner, c.x, c.y, outer, -static_cast<float>(points), rot};
    return Remembered(key, [&](std::vector<Vector2>& out) {
        // Outer and inner corners alternate at half the spacing of the points: five points give
        // ten corners, 36 degrees apart, starting with an outer one at rot.
        for (int i = 0; i < points * 2; ++i) {
            const float a = (rot + 180.0f * i / points) * kDegToRad;
            const float r = (i % 2 == 0) ? outer : inner;
            out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
        }
    });
}

void Fill(Texture& t, const Sdf& shape, const Shader& color) {
    FillWithin(t, shape, color, {0, 0, t.width(), t.height()});
}

// The area may reach past the texture, as it is clipped first. It limits which pixels are visited
// but doesn't move the shape, whose coordinates stay the texture's.
void FillWithin(Texture& t, const Sdf& shape, const Shader& color, RectInt area) {
    const int x0 = std::max(0, area.x), y0 = std::max(0, area.y);
    const int x1 = std::min(t.width(), area.x + area.w), y1 = std::min(t.height(), area.y + area.h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            // Coverage ramps over one pixel across the outline: distance -0.5 is full, 0 is half,
            // 0.5 is none.
            const float cover = Clamp01(0.5f - shape(p));
            if (cover <= 0.0f) continue;
            Color c = color(p);
            c.a *= cover;
            t.BlendPixel(x, y, c);
        }
    }
}

void Fill(Texture& t, const Sdf& shape, Color color) {
    Fill(t, shape, [color](Vector2) { return color; });
}

void Shadow(Texture& t, const Sdf& shape, float spread, Color color) {
    Fill(
        t, [&](Vector2 p) { return shape(p) - spread; },
        [&](Vector2 p) {
            // Full strength inside the shape, then a squared fade outwards: with spread 8, a point
            // 4 pixels out gets a quarter of the alpha. The spread must be above zero, since it
            // divides.
            const float k = Clamp01(1.0f - shape(p) / spread);
            return WithAlpha(color, color.a * k * k);
        });
}

void Erase(Texture& t, const Sdf& shape) {
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            const float cover = Clamp01(0.5f - shape({x + 0.5f, y + 0.5f}));
            if (cover <= 0.0f) continue;
            Rgba8 px = t.GetPixel8(x, y);
            // Only alpha shrinks and the colour stays: alpha 200 under a coverage of 0.25 becomes
            // 150.
            px.a = static_cast<uint8_t>(std::lround(px.a * (1.0f - cover)));
            t.SetPixel8(x, y, px);
        }
    }
}

void Glow(Texture& t, Vector2 c, float radius, Color color, float power) {
    // Only pixels closer than the radius are touched: the loops keep to the glow's box.
    const float reach = std::abs(radius) + 1.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor(c.x - reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(c.y - reach)));
    const int x1 = std::min(t.width(), static_cast<int>(std::ceil(c.x + reach)) + 1);
    const int y1 = std::min(t.height(), static_cast<int>(std::ceil(c.y + reach)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = (Vector2{x + 0.5f, y + 0.5f} - c).Length() / radius;
            // This also keeps the base of pow above zero, where a fractional power has a real
            // result.
            if (d >= 1.0f) continue;
            t.BlendPixel(x, y, WithAlpha(color, color.a * std::pow(1.0f - d, power)));
        }
    }
}

bool Label(Texture& t, const std::string& utf8, Vector2 center, int pointSize, Color color, bool bold,
           int outline_px, Color outlineColor) {
    TextStyle st;
    st.pointSize = pointSize;
    st.bold = bold;
    st.hAlign = 1;
    // The plain glyphs get the outline's width as padding because both pictures are stamped from
    // the same corner and have to line up.
    st.pad_px = outline_px;
    auto glyphs = FontLibrary::Instance().Render(utf8, st);
    if (!glyphs) return false;
    std::shared_ptr<Texture> outline;
    if (outline_px > 0) {
        st.outline_px = outline_px;
        outline = FontLibrary::Instance().Render(utf8, st);
    }
    const int ox = static_cast<int>(center.x - glyphs->width() * 0.5f);
    const int oy = static_cast<int>(center.y - glyphs->height() * 0.5f);
    auto stamp = [&](const Texture& src, Color c) {
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x) {
                const float a = src.GetPixel8(x, y).a / 255.0f;
                if (a > 0) t.BlendPixel(ox + x, oy + y, WithAlpha(c, c.a * a));
            }
    };
    // The outline goes first so the glyphs cover its middle. If it could not be rendered, the text
    // is still drawn without it.
    if (outline) stamp(*outline, outlineColor);
    stamp(*glyphs, color);
    return true;
}

void ScaleAlpha(Texture& t, float k) {
    uint8_t* px = t.Pixels();
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            uint8_t& a = px[y * t.pitch() + x * 4 + 3];
            // Clamped before the cast, as a k above 1 can pass what a byte holds: 200 * 2 stays at
            // 255.
            a = static_cast<uint8_t>(std::clamp(a * k, 0.0f, 255.0f));
        }
}

}  // namespace engine::paint
