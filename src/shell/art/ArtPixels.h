#pragma once
// How the art cache keeps a picture's pixels (and a sound's samples) in its file. The desktop
// keeps them as they are: read straight back from its disk in a few milliseconds. A page deflates
// them (ArtPixels.web.cpp): its cache lives in IndexedDB and a second time in the page's memory
// (the in-memory file system the storage is mirrored from), and the game's pictures, mostly smooth
// shapes on clear pixels, shrink about twelve times (7.7 MB to 0.64 MB).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace art_pixels {

// True where pixels are stored packed.
bool Packs();
// The bytes to store for `n` bytes of pixels; empty when they are stored as they are.
std::vector<uint8_t> Pack(const uint8_t* pixels, size_t n);
// Unpacks stored bytes into exactly `n` bytes at `out`; false when they are damaged (or when this
// build stores pixels as they are and cannot read packed ones).
bool Unpack(const uint8_t* packed, size_t size, uint8_t* out, size_t n);

}  // namespace art_pixels
