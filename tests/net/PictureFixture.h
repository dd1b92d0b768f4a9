#pragma once
// Still pictures for the tests, encoded with SDL_image from a pattern of known pixels.

#include <cstdint>
#include <vector>

namespace torello::test {

enum class PictureFormat { Png, Jpeg, Bmp };

// The pattern's pixel at (x, y) as 0xRRGGBBAA.
uint32_t FixturePixel(int x, int y);
std::vector<uint8_t> EncodePicture(PictureFormat format, int width, int height);

}  // namespace torello::test
