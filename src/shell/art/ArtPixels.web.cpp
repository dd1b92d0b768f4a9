// The page deflates the art cache's pixels (zlib at its quickest level: 20 ms for all the game's
// pictures on one desktop core, and nearly all of the gain of the slower levels).
#include <zlib.h>

#include "shell/art/ArtPixels.h"

namespace art_pixels {

bool Packs() {
    return true;
}

std::vector<uint8_t> Pack(const uint8_t* pixels, size_t n) {
    uLongf size = compressBound(static_cast<uLong>(n));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, pixels, static_cast<uLong>(n), 1) != Z_OK) return {};
    out.resize(size);
    return out;
}

bool Unpack(const uint8_t* packed, size_t size, uint8_t* out, size_t n) {
    uLongf made = static_cast<uLongf>(n);
    return uncompress(out, &made, packed, static_cast<uLong>(size)) == Z_OK && made == n;
}

}  // namespace art_pixels
