#pragma once
// Builds GIF files in memory with giflib's encoder, so the tests need no binary fixtures.

#include <gif_lib.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace torello::test {

struct GifFixtureFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> indices;  // width * height colour indices, rows from the top
    int delay_cs = 10;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    bool interlace = false;
    std::vector<GifColorType> localColors;  // empty: the global table
};

struct GifFixture {
    GifFixture(int w, int h, std::vector<GifColorType> palette, std::vector<GifFixtureFrame> list)
        : width(w), height(h), colors(std::move(palette)), frames(std::move(list)) {}

    int width = 0, height = 0;
    std::vector<GifColorType> colors;  // the global table (2, 4, 8 ... 256 entries)
    std::vector<GifFixtureFrame> frames;
    int loopCount = 0;  // -1: no loop extension

    std::vector<uint8_t> Encode() const;
};

// A frame covering (left, top, width, height) with these colour indices.
GifFixtureFrame Patch(int left, int top, int width, int height, std::vector<uint8_t> indices, int delay_cs,
                      int disposal = DISPOSAL_UNSPECIFIED);

// A full-canvas frame of one colour index.
GifFixtureFrame SolidFrame(int width, int height, uint8_t index, int delay_cs);

// The palette the tests use: 0 black, 1 red, 2 green, 3 blue.
std::vector<GifColorType> FourColors();

// Expected RGBA values (0xRRGGBBAA) for that palette.
constexpr uint32_t kBlack = 0x000000FF, kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF,
                   kClear = 0x00000000;

}  // namespace torello::test
