#include "kestrel/util/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>

namespace Quillon::Kestrel::Util {
namespace {

PicturePtr Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return nullptr;
}

}  // namespace

PicturePtr PictureDecoder::Decode(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty()) return Fail(error, "no picture data");
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Fail(error, "picture data too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return Fail(error, SDL_GetError());
    // Only the two formats the promotion pictures come in; SDL_image would take many more.
    const char* type = IMG_isPNG(rw) ? "PNG" : IMG_isJPG(rw) ? "JPG" : nullptr;
    if (!type) {
        SDL_RWclose(rw);
        return Fail(error, "not a PNG or JPEG picture");
    }
    SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, type);
    if (!loaded) return Fail(error, IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Fail(error, SDL_GetError());

    auto picture = std::make_shared<Picture>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    picture->pixels.resize(rowBytes * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&picture->pixels[rowBytes * y],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

}  // namespace Quillon::Kestrel::Util
