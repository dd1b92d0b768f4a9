#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/ui/DrawState.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"

namespace engine {
namespace {

// What a component is to the canvas, told once for each type: the frame walks every widget twice
// (layout, then drawing), and asking each component with a dynamic cast was most of that walk.
enum Kind : uint8_t { kRect = 1, kGraphic = 2, kLayout = 4, kScroll = 8 };

uint8_t KindOfType(const Component& c) {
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

// Told once for each component and kept in its tag (with a bit saying it is told).
constexpr uint8_t kTold = 0x80;
uint8_t KindOf(const Component& c) {
    uint8_t& tag = c.LayerTag();
    if (!(tag & kTold)) tag = static_cast<uint8_t>(KindOfType(c) | kTold);
    return static_cast<uint8_t>(tag & ~kTold);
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

// The state of o and everything below it, in the order the canvas walks them: what each object
// is, whether it is active, where it stands, and each component's own values.
void WriteTree(const GameObject& o, DrawState& s) {
    s.Put(&o);
    if (!o.activeInHierarchy()) {
        s.Put(uint64_t{0});
        return;
    }
    const Transform& t = o.transform();
    s.Put(t.LocalPosition());
    s.Put(t.LocalScale());
    s.Put(t.LocalEulerAngles());
    s.Put((static_cast<uint64_t>(o.Components().size()) << 32) | o.ChildCount());
    for (const auto& c : o.Components()) {
        const uint8_t kind = KindOf(*c);
        s.Put(c.get());
        s.Put(static_cast<uint64_t>(kind) << 8 | (c->IsTornDown() ? 2 : 0) | (c->enabled() ? 1 : 0));
        if (c->IsTornDown()) continue;
        if (kind & kRect) static_cast<const RectTransform*>(c.get())->WriteState(s);
        if (kind & kGraphic) static_cast<const Graphic*>(c.get())->WriteDrawState(s);
        if (kind & kLayout)
            if (const auto* lc = dynamic_cast<const ILayoutController*>(c.get())) lc->WriteLayoutState(s);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) WriteTree(*o.GetChild(i), s);
}

// Where a list puts three points: with its scale, what maps the canvas's world to the screen.
struct ListMapping {
    Vector2 at[3];
    float pixelsPerUnit = 0;
    bool operator==(const ListMapping& o) const {
        return at[0] == o.at[0] && at[1] == o.at[1] && at[2] == o.at[2] && pixelsPerUnit == o.pixelsPerUnit;
    }
};

ListMapping MappingOf(const UiDrawList& list) {
    ListMapping m;
    const Vector3 probes[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) m.at[i] = list.toScreen ? list.toScreen(probes[i]) : probes[i].xy();
    m.pixelsPerUnit = list.pixelsPerUnit;
    return m;
}

}  // namespace

// The quads last drawn, their clip rectangles (indices counted from the canvas's first), and the
// state and mapping they were made at.
// The quads name their pictures weakly: what a canvas keeps holds no picture alive (a picture let
// go of since is a change of its widget's state, and the quads are made again).
struct Canvas::Kept {
    DrawState drawnAt;
    ListMapping mapping;
    std::vector<ScreenQuad> quads;  // without their pictures
    std::vector<std::weak_ptr<Texture>> pictures;
    std::vector<uint8_t> pictured;  // whether the quad has a picture
    std::vector<RectInt> clips;
    bool valid = false;
    bool reuse = false;  // this frame's layout found the state unchanged
};

Canvas::Canvas() : kept_(std::make_unique<Kept>()) {}
Canvas::~Canvas() = default;

void Canvas::WriteState(DrawState& s) {
    s.Clear();
    // What the canvas itself is placed and scaled from.
    s.Put(static_cast<int>(renderMode));
    s.Put(referenceResolution);
    s.Put(planeZ);
    s.Put(Screen::width());
    s.Put(Screen::height());
    Camera* cam = ViewCamera();
    s.Put(cam);
    if (cam) {
        const Transform::World w = cam->transform().WorldPose();
        s.Put(w.position);
        s.Put(w.scale);
        s.Put(w.rotationZ, cam->orthographicSize);
        s.Put(cam->pixelWidth());
        s.Put(cam->pixelHeight());
    }
    const Transform::World w = transform().WorldPose();
    s.Put(w.position);
    s.Put(w.scale);
    s.Put(w.rotationZ);
    s.Put(FontLibrary::Instance().Generation());
    WriteTree(gameObject(), s);
}

void Canvas::OnDisable() {
    Kept& k = *kept_;
    k.valid = false;
    k.reuse = false;
    k.quads = {};
    k.pictures = {};
    k.pictured = {};
    k.clips = {};
    k.drawnAt.Clear();
}

void Canvas::LayOutForScreen() {
    Kept& k = *kept_;
    k.reuse = false;
    if (keepQuads_ && k.valid) {
        // One scratch state for every canvas, compared at once.
        static DrawState now;
        WriteState(now);
        if (now == k.drawnAt) {
            k.reuse = true;
            return;
        }
    }
    Layout();
}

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
    Kept& k = *kept_;
    const bool reuse = k.reuse;
    k.reuse = false;
    // Planned afresh (what is kept stays for the next frame), or inside a clip the kept quads do
    // not know.
    if (!keepQuads_ || list.Clipping()) {
        AppendWidgets(list);
        return;
    }
    const ListMapping mapping = MappingOf(list);
    const size_t firstClip = list.clips.size();
    const size_t firstQuad = list.quads.size();
    if (reuse && k.valid && mapping == k.mapping) {
        list.clips.insert(list.clips.end(), k.clips.begin(), k.clips.end());
        bool whole = true;
        for (size_t i = 0; i < k.quads.size() && whole; ++i) {
            list.quads.push_back(k.quads[i]);
            ScreenQuad& q = list.quads.back();
            if (q.clip >= 0) q.clip += static_cast<int>(firstClip);
            if (k.pictured[i]) {
                q.texture = k.pictures[i].lock();
                whole = q.texture != nullptr;
            }
        }
        if (whole) {
            ++keptFrames_;
            return;
        }
        list.quads.resize(firstQuad);
        list.clips.resize(firstClip);
    }
    AppendWidgets(list);
    k.quads.assign(list.quads.begin() + static_cast<std::ptrdiff_t>(firstQuad), list.quads.end());
    k.pictures.resize(k.quads.size());
    k.pictured.resize(k.quads.size());
    for (size_t i = 0; i < k.quads.size(); ++i) {
        ScreenQuad& q = k.quads[i];
        if (q.clip >= 0) q.clip -= static_cast<int>(firstClip);
        k.pictured[i] = q.texture != nullptr;
        k.pictures[i] = q.texture;
        q.texture.reset();
    }
    k.clips.assign(list.clips.begin() + static_cast<std::ptrdiff_t>(firstClip), list.clips.end());
    k.mapping = mapping;
    WriteState(k.drawnAt);
    k.valid = true;
}

void Canvas::AppendWidgets(UiDrawList& list) {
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
