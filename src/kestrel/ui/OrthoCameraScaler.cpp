/*
 * Recomputes the camera's orthographic size from the current screen size in every update, so a
 * resized screen is followed; the reference aspect is derived once, in Awake.
 */
#include "kestrel/ui/OrthoCameraScaler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace Quillon::Kestrel::Util {

void OrthoCameraScaler::Awake() {
    cameraComp = GetComponent<engine::Camera>();
    referenceAspect = referenceResolution.x / referenceResolution.y;
    Update();
}

float OrthoCameraScaler::SizeFor(float w, float h) const {
    const float aspect = h > 0 ? w / h : referenceAspect;
    // The visible width is proportional to size times aspect, so a smaller aspect needs a larger
    // size: 720 by 1440 has aspect 0.5 and gives 0.5625 * 6.4 / 0.5 = 7.2.
    if (aspect < referenceAspect) return referenceAspect * referenceSize / aspect;
    return referenceSize;
}

void OrthoCameraScaler::Update() {
    if (!cameraComp) return;
    cameraComp->orthographicSize =
        SizeFor(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

}  // namespace Quillon::Kestrel::Util
