#pragma once
// Animated GIFs from downloaded bytes, through giflib. Every frame comes out as the whole composed
// picture the viewer sees at that moment: drawn over what the previous frame's disposal method
// left (kept, cleared to transparent, or restored to what was there before it), with its
// transparent colour left out, and paired with its delay.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kestrel/util/Picture.h"

namespace Quillon::Kestrel::Util {

struct GifImage {
    std::vector<GifFrame> frames;
    int loopCount = -1;  // 0: forever; n: n repeats; -1: the file names none
    int width = 0;
    int height = 0;
};

class GifDecoder {
  public:
    // Limits that keep a small hostile file from asking for gigabytes of frames.
    static constexpr int kMaxSide = 4096;
    static constexpr size_t kMaxTotalPixels = size_t{64} << 20;
    static constexpr size_t kMaxFrames = 2000;
    static constexpr std::chrono::seconds kMaxDecodeTime{5};
    // Delays this short are shown for 0.1 s, as browsers do; many GIFs rely on it.
    static constexpr float kShortDelay = 0.1f;

    // All frames, or nothing with the reason in `error`. A file cut short after at least one whole
    // frame gives the frames before the cut.
    [[nodiscard]] static std::optional<GifImage> Decode(std::span<const uint8_t> bytes,
                                                        std::string* error = nullptr);
};

}  // namespace Quillon::Kestrel::Util
