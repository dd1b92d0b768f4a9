/*
 * Makes encoded test pictures by painting a computed pattern into an SDL surface, saving it to a
 * temporary file and reading the bytes back.
 */
#include "PictureFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "support/TempDir.h"

namespace torello::test {

// Pixel (1, 2) has red 40, green 120, blue 0x33 and, as 1 + 2 is odd, alpha 0x80: 0x28783380. Red
// wraps from x = 7 on, where 280 becomes 24.
uint32_t FixturePixel(int x, int y) {
    const uint32_t r = static_cast<uint32_t>(40 * x) & 0xFF;
    const uint32_t g = static_cast<uint32_t>(60 * y) & 0xFF;
    const uint32_t a = (x + y) % 2 ? 0x80 : 0xFF;
    return (r << 24) | (g << 16) | (0x33u << 8) | a;
}

std::vector<uint8_t> EncodePicture(PictureFormat format, int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < height; ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4.
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = FixturePixel(x, y);
            row[x * 4 + 0] = static_cast<uint8_t>(p >> 24);
            row[x * 4 + 1] = static_cast<uint8_t>(p >> 16);
            row[x * 4 + 2] = static_cast<uint8_t>(p >> 8);
            row[x * 4 + 3] = static_cast<uint8_t>(p);
        }
    }
    const testsupport::TempDir dir;
    const std::filesystem::path path = dir / "picture";
    // Stays -1 for a format without a case, which then ends in the throw below.
    int rc = -1;
    switch (format) {
        case PictureFormat::Png:
            rc = IMG_SavePNG(s, path.c_str());
            break;
        case PictureFormat::Jpeg:
            rc = IMG_SaveJPG(s, path.c_str(), 90);
            break;
        case PictureFormat::Bmp:
            rc = SDL_SaveBMP(s, path.c_str());
            break;
    }
    // Freed before the check, so a failed save does not leak the surface.
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error(SDL_GetError());
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    return bytes;
}

}  // namespace torello::test
