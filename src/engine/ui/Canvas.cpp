#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"

namespace engine {
namespace {

// What a component is to the canvas, told once for each type: the frame walks every widget twice
// (layout, then drawing), and asking each component with a dynamic cast was most of that walk.
enum Kind : uint8_t { kRect = 1, kGraphic = 2, kLayout = 4, kScroll = 8 };

uint8_t KindOf(const Component& c) {
    // One entry per component type met; the widgets' types are few.
    static std::vector<std::pair<const std::type_info*, uint8_t>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, kind] : known)
        if (t == type) return kind;
    Component* p = const_cast<Component*>(&c);
    const uint8_t kind =
        (dynamic_cast<RectTransform*>(p) ? kRect : 0) | (dynamic_cast<Graphic*>(p) ? kGraphic : 0) |
        (dynamic_cast<ILayoutController*>(p) ? kLayout : 0) | (dynamic_cast<ScrollArea*>(p) ? kScroll : 0);
    known.emplace_back(type, kind);
    return kind;
}

// `parent`: the rectangle of o's parent (what o's rectangles take as ParentRect()) and its size,
// told on the way down.
void LayoutTree(GameObject& o, const RectTransform* parent, Vector2 parentSize) {
    if (!o.activeInHierarchy()) return;
    // The rectangle first (the object's first one), then its layout controllers in order.
    for (auto& c : o.Components()) {
        if (c->IsTornDown() || !(KindOf(*c) & kRect)) continue;
        static_cast<RectTransform*>(c.get())->Relayout(parent, parentSize);
        break;
    }
    for (auto& c : o.Components()) {
        if (!(KindOf(*c) & kLayout)) continue;
        if (auto* lc = dynamic_cast<ILayoutController*>(c.get()); lc && c->IsActiveAndEnabled())
            lc->ApplyLayout();
    }
    if (o.ChildCount() == 0) return;
    // The children's parent rectangle, sized after the controllers (a grid may fit its height).
    const RectTransform* self = o.GetComponent<RectTransform>();
    const Vector2 size = self ? self->SizeWithin(parent, parentSize) : Vector2{};
    for (size_t i = 0; i < o.ChildCount(); ++i) LayoutTree(*o.GetChild(i), self, size);
}

// The object's enabled widgets draw, in the order they were added.
void AppendGraphics(GameObject& o, UiDrawList& list) {
    for (auto& c : o.Components()) {
        if (c->IsTornDown() || !(KindOf(*c) & kGraphic)) continue;
        auto* g = static_cast<Graphic*>(c.get());
        if (g->enabled()) g->AppendQuads(list);
    }
}

// A widget's drawing, then its children's over it; a scroll area clips its children to itself.
void AppendTree(GameObject& o, UiDrawList& list) {
    if (!o.activeInHierarchy()) return;
    AppendGraphics(o, list);
    bool clipped = false;
    ScrollArea* sa = nullptr;
    RectTransform* rect = nullptr;
    for (auto& c : o.Components()) {
        if (c->IsTornDown()) continue;
        const uint8_t kind = KindOf(*c);
        if (!sa && (kind & kScroll)) sa = static_cast<ScrollArea*>(c.get());
        if (!rect && (kind & kRect)) rect = static_cast<RectTransform*>(c.get());
    }
    if (sa && sa->enabled() && rect) {
        const auto corners = rect->GetWorldCorners();
        list.PushClip(corners[0], corners[2]);
        clipped = true;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) AppendTree(*o.GetChild(i), list);
    if (clipped) list.PopClip();
}

}  // namespace

bool Canvas::IsDrawn() const {
    if (!enabled()) return false;
    GameObject* p = gameObject().parent();
    return !(p && p->GetComponentInParent<Canvas>());
}

SceneDrawable::Layer Canvas::DrawLayer() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ? Layer::Overlay : Layer::World;
}

bool Canvas::DrawnBy(const Camera& camera) const {
    return renderMode == RenderMode::ScreenSpaceCamera && ViewCamera() == &camera;
}

SceneDrawable::SortKey Canvas::DrawSortKey() const {
    return {renderMode == RenderMode::ScreenSpaceCamera ? planeZ : 0.0f, sortingOrder, kWidgetTier};
}

void Canvas::AppendQuads(UiDrawList& list) {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        AppendTree(gameObject(), list);
        return;
    }
    // In front of a camera: the widgets below the canvas, then the canvas's own.
    for (size_t i = 0; i < gameObject().ChildCount(); ++i) AppendTree(*gameObject().GetChild(i), list);
    AppendGraphics(gameObject(), list);
}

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
    const RectTransform* self = gameObject().GetComponent<RectTransform>();
    const Vector2 size = self ? self->Size() : Vector2{};
    for (size_t i = 0; i < gameObject().ChildCount(); ++i) LayoutTree(*gameObject().GetChild(i), self, size);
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
