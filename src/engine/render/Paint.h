#pragma once
// Drawing into textures at start-up: shapes given by signed distance (negative inside, in
// pixels), filled with anti-aliased edges and a colour that may vary per pixel. Enough to draw a
// game's sprites in code instead of shipping picture files.
//
//   auto t = engine::Texture::Create(64, 64);
//   using namespace engine::paint;
//   Fill(*t, [](Vector2 p) { return Circle(p, {32, 32}, 28); }, Hex(0xE53935));
//
// Coordinates are pixels of the texture, origin top-left, y down; pixel centres are at +0.5.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::paint {

using Sdf = std::function<float(Vector2)>;
using Shader = std::function<Color(Vector2)>;

Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Lighten(Color c, float amount);  // towards white
Color Darken(Color c, float amount);   // towards black
Color WithAlpha(Color c, float a);
// Hue 0..360, saturation and value 0..1.
Color Hsv(float h, float s, float v, float a = 1.0f);

float Circle(Vector2 p, Vector2 c, float r);
float Ellipse(Vector2 p, Vector2 c, Vector2 radii);  // approximate distance
float Box(Vector2 p, Vector2 c, Vector2 half, float cornerRadius = 0.0f);
float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth);
// Shapes are evaluated once a pixel: a polygon's points are read where they are (a braced list
// stays on the stack), and the corner lists below are remembered for the last calls made on the
// same thread, so a shape that asks for them every pixel computes them once. A returned list stays
// valid at least until 15 more lists were asked for on that thread; copy it to keep it longer.
float Polygon(Vector2 p, std::span<const Vector2> points);
inline float Polygon(Vector2 p, std::initializer_list<Vector2> points) {
    return Polygon(p, std::span<const Vector2>(points.begin(), points.size()));
}
inline float Polygon(Vector2 p, const std::vector<Vector2>& points) {
    return Polygon(p, std::span<const Vector2>(points));
}
const std::vector<Vector2>& RegularPolygon(Vector2 c, float r, int sides, float rotationDeg = -90.0f);
const std::vector<Vector2>& StarPoints(Vector2 c, float outer, float inner, int points,
                                       float rotationDeg = -90.0f);
// Shape algebra.
inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Intersect(float a, float b) {
    return a > b ? a : b;
}
inline float Subtract(float a, float b) {
    return a > -b ? a : -b;
}
inline float Outline(float d, float halfWidth) {
    return (d < 0 ? -d : d) - halfWidth;
}

// Blends the shape over the texture (straight alpha, "over").
void Fill(Texture& t, const Sdf& shape, const Shader& color);
void Fill(Texture& t, const Sdf& shape, Color color);
// The same for a shape that covers nothing outside `area` (pixels), which is all it looks at.
void FillWithin(Texture& t, const Sdf& shape, const Shader& color, RectInt area);
// A soft shadow under the shape: the shape grown by `spread` pixels, its alpha falling off outwards.
void Shadow(Texture& t, const Sdf& shape, float spread, Color color);
// Removes what lies inside the shape (cut-outs), with the same soft edge.
void Erase(Texture& t, const Sdf& shape);
// Soft radial light: alpha falls from `color.a` at the centre to 0 at `radius`.
void Glow(Texture& t, Vector2 c, float radius, Color color, float power = 2.0f);
// Text drawn with the system fonts, centred on `center`; false when no font is available.
bool Label(Texture& t, const std::string& utf8, Vector2 center, int pointSize, Color color, bool bold = true,
           int outline_px = 0, Color outlineColor = {0, 0, 0, 0.6f});
// Multiplies every pixel's alpha (fade a finished picture).
void ScaleAlpha(Texture& t, float k);

}  // namespace engine::paint
