/*
 * Copies a picture into a new smoothed texture, after refusing one without area or with fewer
 * bytes than its size needs.
 */
#include "kestrel/util/PictureTexture.h"

#include <cstring>

namespace Quillon::Kestrel::Util {

TexturePtr MakeTexture(const Picture& picture, std::string name) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height * 4) {
        return nullptr;
    }
    TexturePtr texture = engine::Texture::Create(picture.width, picture.height, std::move(name));
    if (!texture) return nullptr;
    texture->SetSmooth(true);
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    uint8_t* out = texture->Pixels();
    for (int y = 0; y < picture.height; ++y) {
        // Rows are placed by the texture's pitch, which can differ from the picture's packed row
        // length.
        std::memcpy(out + static_cast<size_t>(y) * texture->pitch(), &picture.pixels[rowBytes * y], rowBytes);
    }
    texture->MarkDirty();
    return texture;
}

}  // namespace Quillon::Kestrel::Util
