#pragma once
// Sits on a mover skin template and tells at which height under the mover the skin is placed.

#include "engine/core/Component.h"

class MoverSkin : public engine::Component {
  public:
    MoverSkin() = default;
    explicit MoverSkin(float posY) : posY_(posY) {}
    float posY_ = -0.35f;
};
