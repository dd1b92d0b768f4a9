#pragma once
// Still pictures (PNG and JPEG) from downloaded bytes, through SDL_image.

#include <cstdint>
#include <span>
#include <string>

#include "kestrel/util/Picture.h"

namespace Quillon::Kestrel::Util {

class PictureDecoder {
  public:
    // The decoded picture, or null with the reason in `error` (other formats are refused).
    [[nodiscard]] static PicturePtr Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace Quillon::Kestrel::Util
