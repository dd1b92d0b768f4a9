/*
 * Keeps pixels as they are: Pack returns nothing and Unpack always refuses.
 */
#include "shell/art/ArtPixels.h"

namespace art_pixels {

bool Packs() {
    return false;
}

std::vector<uint8_t> Pack(const uint8_t*, size_t) {
    return {};
}

bool Unpack(const uint8_t*, size_t, uint8_t*, size_t) {
    return false;
}

}  // namespace art_pixels
