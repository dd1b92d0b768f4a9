#pragma once
// Sizes the orthographic camera on its object so the reference width always fits: a screen
// narrower than the reference shape (720 by 1280) gets a larger orthographic size, a wider one
// keeps the reference size and shows more at the sides.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace Quillon::Kestrel::Util {

class OrthoCameraScaler : public engine::Component {
  public:
    engine::Vector2 referenceResolution{720.0f, 1280.0f};
    float referenceSize = 6.4f;
    engine::Camera* cameraComp = nullptr;
    float referenceAspect = 0.5625f;

    // The orthographic size for a screen of this width and height.
    float SizeFor(float screenWidth, float screenHeight) const;

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Quillon::Kestrel::Util
