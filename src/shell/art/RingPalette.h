#pragma once
// The ring colours, one per ring type, shared by the board, the tutorial, the result screens and
// the menu art. A level uses the first few types, so the list is ordered for the first colours to
// be the farthest apart, also for players with the common red-green colour-vision deficiencies;
// the colour-distance helpers here are what the palette test measures them with.

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace RingPalette {

constexpr int kKinds = 10;

// 0xRRGGBB by ring type: red, blue, yellow, green, white, lavender; then orange, cyan, pink, brown.
constexpr std::array<std::uint32_t, kKinds> kHex = {0xE3070B, 0x0133F3, 0xFCE10E, 0x07E181, 0xF4F5F7,
                                                    0xC977EB, 0xFF8C1A, 0x1EC8D8, 0xFF5FA8, 0x9A6036};

// The colour of a type (clamped to the list), opaque.
engine::Color Color(int typeId);

struct Lab {
    float L, a, b;
};
// CIE L*a*b* (D65 white) of an sRGB colour.
Lab ToLab(engine::Color srgb);
// CIE76 colour difference: the straight distance in L*a*b*.
float DeltaE76(Lab x, Lab y);

enum class Vision { Normal, Protanopia, Deuteranopia };
// How the colour looks with full protanopia or deuteranopia (Machado, Oliveira and Fernandes 2009,
// severity 1, applied to linear RGB).
engine::Color Simulate(engine::Color srgb, Vision vision);

}  // namespace RingPalette
