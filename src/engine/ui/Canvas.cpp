#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void LayoutTree(GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* rt = o.GetComponent<RectTransform>()) rt->Relayout();
    for (auto& c : o.Components()) {
        if (auto* lc = dynamic_cast<ILayoutController*>(c.get())) {
            if (c->IsActiveAndEnabled()) lc->ApplyLayout();
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) LayoutTree(*o.GetChild(i));
}

}  // namespace

void Canvas::Awake() {
    rect_ = GetComponent<RectTransform>();
    if (!rect_) rect_ = gameObject().AddComponent<RectTransform>();
    Layout();
}

RectTransform& Canvas::rectTransform() {
    if (!rect_) {
        rect_ = GetComponent<RectTransform>();
        if (!rect_) rect_ = gameObject().AddComponent<RectTransform>();
    }
    return *rect_;
}

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float rw = std::max(1.0f, referenceResolution.x);
    const float rh = std::max(1.0f, referenceResolution.y);
    return std::max(1e-4f, std::min(w / rw, h / rh));
}

Camera* Canvas::ViewCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    return worldCamera ? worldCamera : Camera::main();
}

void Canvas::Layout() {
    RectTransform& rt = rectTransform();
    const float s = scaleFactor();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {w / s, h / s};
    if (Camera* cam = ViewCamera()) {
        const Vector3 cp = cam->transform().Position();
        const float unitsPerCanvasUnit = s * cam->UnitsPerPixel();
        transform().SetPosition({cp.x, cp.y, planeZ});
        transform().SetLocalScale({unitsPerCanvasUnit, unitsPerCanvasUnit, 1.0f});
    } else {
        transform().SetPosition({w * 0.5f, h * 0.5f, 0.0f});
        transform().SetLocalScale({s, s, 1.0f});
    }
    transform().SetLocalRotationZ(0.0f);
    for (size_t i = 0; i < gameObject().ChildCount(); ++i) LayoutTree(*gameObject().GetChild(i));
}

Vector2 Canvas::CanvasWorldToScreen(Vector3 p) const {
    if (Camera* cam = ViewCamera()) return cam->WorldToScreenPoint(p);
    return {p.x, static_cast<float>(Screen::height()) - p.y};
}

Vector3 Canvas::ScreenToCanvasWorld(Vector2 screen_px) const {
    if (Camera* cam = ViewCamera()) return cam->ScreenToWorldPoint(screen_px);
    return {screen_px.x, static_cast<float>(Screen::height()) - screen_px.y, 0.0f};
}

}  // namespace engine
