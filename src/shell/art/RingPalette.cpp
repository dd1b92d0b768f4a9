/*
 * Turns the ring types into colours and measures how far apart two colours look. Both ToLab and
 * Simulate first undo the sRGB curve with ToLinear, because their matrices apply to linear light;
 * Simulate then goes back through ToSrgb, so its result can be fed to ToLab and DeltaE76 like any
 * other colour.
 */
#include "shell/art/RingPalette.h"

#include <algorithm>
#include <cmath>

namespace RingPalette {

namespace {

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToSrgb(float c) {
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

float LabF(float t) {
    constexpr float kEps = 216.0f / 24389.0f;
    constexpr float kKappa = 24389.0f / 27.0f;
    // The two branches meet at kEps: the cube root gives 6/29, and the line gives (8 + 16) / 116,
    // the same 0.2069.
    return t > kEps ? std::cbrt(t) : (kKappa * t + 16.0f) / 116.0f;
}

using Matrix = std::array<std::array<float, 3>, 3>;
constexpr Matrix kProtanopia = {{{0.152286f, 1.052583f, -0.204868f},
                                 {0.114503f, 0.786281f, 0.099216f},
                                 {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix kDeuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                                   {0.280085f, 0.672501f, 0.047413f},
                                   {-0.011820f, 0.042940f, 0.968881f}}};

}  // namespace

engine::Color Color(int typeId) {
    // The clamp keeps the index inside the list. Type 0, 0xE3070B, splits into 227, 7 and 11.
    const std::uint32_t h = kHex[static_cast<std::size_t>(std::clamp(typeId, 0, kKinds - 1))];
    return {static_cast<float>((h >> 16) & 0xFF) / 255.0f, static_cast<float>((h >> 8) & 0xFF) / 255.0f,
            static_cast<float>(h & 0xFF) / 255.0f, 1.0f};
}

Lab ToLab(engine::Color c) {
    const float r = ToLinear(c.r), g = ToLinear(c.g), b = ToLinear(c.b);
    const float x = 0.4124f * r + 0.3576f * g + 0.1805f * b;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = 0.0193f * r + 0.1192f * g + 0.9505f * b;
    // Dividing by the white point makes white come out as L = 100 with a and b near 0; y's divisor
    // is 1.
    const float fx = LabF(x / 0.95047f), fy = LabF(y), fz = LabF(z / 1.08883f);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

float DeltaE76(Lab p, Lab q) {
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

engine::Color Simulate(engine::Color c, Vision vision) {
    if (vision == Vision::Normal) return c;
    const Matrix& m = vision == Vision::Protanopia ? kProtanopia : kDeuteranopia;
    const float in[3] = {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
    float out[3];
    for (int i = 0; i < 3; ++i) {
        const float v = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
        // The matrices can leave the range: pure green gives a red of 1.05 for protanopia, pure
        // blue one of -0.20.
        out[i] = ToSrgb(std::clamp(v, 0.0f, 1.0f));
    }
    return {out[0], out[1], out[2], c.a};
}

}  // namespace RingPalette
