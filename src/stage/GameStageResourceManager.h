#pragma once
// The look of the ring types: one image and one colour per type id, the special ring's image and
// an image for a type that has none.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GameStageResourceManager : public engine::Component {
public:
    std::string errorImage;
    std::vector<std::string> torusImages;  // by type id
    std::string specialTorus;
    std::vector<engine::Color> torusColors;  // by type id

    const std::string& GetTorusImage(int typeId) const;
    // White for the special ring and for any type without a colour.
    engine::Color GetTorusColor(int typeId) const;
};
