#pragma once
// Still pictures (PNG and JPEG) from downloaded bytes, through SDL_image.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kestrel/util/Picture.h"

namespace Quillon::Kestrel::Util {

class PictureDecoder {
  public:
    // Limits that keep a small hostile file from asking for gigabytes of pixels.
    static constexpr size_t kMaxBytes = size_t{32} << 20;
    static constexpr uint32_t kMaxSide = 8192;
    static constexpr uint64_t kMaxPixels = uint64_t{32} << 20;

    // The decoded picture, or null with the reason in `error` (other formats are refused).
    [[nodiscard]] static PicturePtr Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace Quillon::Kestrel::Util
