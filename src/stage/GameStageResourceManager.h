#pragma once
// The look of the ring types: one image and one colour per type id, the special ring's image and
// an image for a type that has none.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class GameStageResourceManager : public engine::Component {
  public:
    engine::Sprite errorImage;
    std::vector<engine::Sprite> torusImages;  // by type id
    engine::Sprite specialTorus;
    std::vector<engine::Color> torusColors;  // by type id

    const engine::Sprite& GetTorusImage(int typeId) const;
    // White for the special ring and for any type without a colour.
    engine::Color GetTorusColor(int typeId) const;
};
