#pragma once
// Decoded pictures as the screen draws them: engine textures, smoothed (bilinear) when scaled; the
// renderer clamps at the edges. An animation is a list of textures, each with its delay.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "kestrel/util/Picture.h"

namespace Quillon::Kestrel::Util {

using TexturePtr = std::shared_ptr<engine::Texture>;

struct GifTexture {
    TexturePtr texture;
    float delay = 0.0f;  // seconds
};

using GifTextureList = std::shared_ptr<const std::vector<GifTexture>>;

// A texture holding a copy of the picture's pixels; null when the picture is empty.
TexturePtr MakeTexture(const Picture& picture, std::string name = {});

}  // namespace Quillon::Kestrel::Util
