#pragma once
// A decoded picture in memory: 8-bit RGBA, rows from the top, no padding. The screen side turns it
// into a texture drawn with bilinear filtering and clamped edges.

#include <cstdint>
#include <memory>
#include <vector>

namespace Quillon::Kestrel::Util {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A

    // The pixel at (x, y) as 0xRRGGBBAA; (0, 0) is the top left corner.
    uint32_t PixelAt(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }
};

using PicturePtr = std::shared_ptr<const Picture>;

// One frame of an animation: the whole composed picture and how long it stays, in seconds.
struct GifFrame {
    PicturePtr picture;
    float delay = 0.0f;
};

using GifFrameList = std::shared_ptr<const std::vector<GifFrame>>;

}  // namespace Quillon::Kestrel::Util
