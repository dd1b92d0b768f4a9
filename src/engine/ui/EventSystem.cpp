#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"

namespace engine {
namespace {

struct PointerState {
    bool down = false;
    Vector2 pressPos, lastPos;
    Ref<GameObject> press, drag, click;
    bool dragging = false;
    bool eligibleForClick = false;
};

PointerState& P() {
    static PointerState p;
    return p;
}

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (!c->enabled()) continue;
        GameObject* p = c->gameObject().parent();
        if (p && p->GetComponentInParent<Canvas>()) continue;
        out.push_back(c);
    }
    return out;
}

bool HitsGraphic(GameObject& o, Vector3 canvasWorld) {
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (!g->enabled() || !g->raycastTarget) continue;
        if (g->rectTransform().ContainsWorldPoint(canvasWorld)) return true;
    }
    return false;
}

void Visit(GameObject& o, Vector3 p, bool clipped, GameObject*& best) {
    if (!o.activeInHierarchy()) return;
    if (!clipped && HitsGraphic(o, p)) best = &o;
    bool childClipped = clipped;
    if (auto* sa = o.GetComponent<ScrollArea>(); sa && sa->enabled()) {
        auto* rt = o.GetComponent<RectTransform>();
        if (rt && !rt->ContainsWorldPoint(p)) childClipped = true;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.GetChild(i), p, childClipped, best);
}

GameObject* HitCanvas(Canvas& c, Vector2 screen) {
    GameObject* best = nullptr;
    Visit(c.gameObject(), c.ScreenToCanvasWorld(screen), false, best);
    return best;
}

template <class I>
GameObject* FindHandler(GameObject* o) {
    for (; o; o = o->parent()) {
        for (const auto& c : o->Components()) {
            if (dynamic_cast<I*>(c.get()) && c->IsActiveAndEnabled()) return o;
        }
    }
    return nullptr;
}

template <class I, class F>
void Send(GameObject* o, F f) {
    if (!o) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : o->Components()) {
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    }
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        f(*dynamic_cast<I*>(c));
    }
}

PointerEvent MakeEvent(Vector2 screen) {
    PointerState& s = P();
    PointerEvent e;
    e.screenPosition = screen;
    e.pressScreenPosition = s.pressPos;
    e.delta = screen - s.lastPos;
    if (Camera* cam = Camera::main()) e.worldPosition = cam->ScreenToWorldPoint(screen);
    e.dragging = s.dragging;
    e.pressTarget = s.press.Get();
    return e;
}

float DragThreshold_px() {
    const float s = std::min(static_cast<float>(Screen::width()) / Screen::kReferenceWidth,
                             static_cast<float>(Screen::height()) / Screen::kReferenceHeight);
    return EventSystem::kDragThreshold_refpx * s;
}

GameObject* Raycast(Vector2 screen) {
    EventSystem::LayoutAll();
    std::vector<Canvas*> canvases = RootCanvases();
    std::vector<Canvas*> overlays;
    for (Canvas* c : canvases)
        if (c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) overlays.push_back(c);
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    for (Canvas* c : overlays) {
        if (GameObject* hit = HitCanvas(*c, screen)) return hit;
    }
    // Camera canvases and world areas compete by depth: the nearest (smallest z) wins, a canvas
    // before an area at the same depth.
    GameObject* best = nullptr;
    float bestZ = std::numeric_limits<float>::infinity();
    for (Canvas* c : canvases) {
        if (c->renderMode != Canvas::RenderMode::ScreenSpaceCamera) continue;
        if (c->planeZ >= bestZ) continue;
        if (GameObject* hit = HitCanvas(*c, screen)) {
            best = hit;
            bestZ = c->planeZ;
        }
    }
    if (GameObject* world = EventSystem::RaycastWorld(screen)) {
        if (world->transform().Position().z < bestZ) best = world;
    }
    return best;
}

}  // namespace

void EventSystem::LayoutAll() {
    for (Canvas* c : RootCanvases()) c->Layout();
}

GameObject* EventSystem::RaycastUi(Vector2 screen_px) {
    LayoutAll();
    std::vector<Canvas*> canvases = RootCanvases();
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        const bool ao = a->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        const bool bo = b->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return ao;
        if (ao) return a->sortingOrder > b->sortingOrder;
        return a->planeZ < b->planeZ;
    });
    for (Canvas* c : canvases) {
        if (GameObject* hit = HitCanvas(*c, screen_px)) return hit;
    }
    return nullptr;
}

GameObject* EventSystem::RaycastWorld(Vector2 screen_px) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    const Vector3 w = cam->ScreenToWorldPoint(screen_px);
    GameObject* best = nullptr;
    float bestZ = std::numeric_limits<float>::infinity();
    for (PointerArea* a : FindObjectsOfType<PointerArea>()) {
        if (!a->enabled() || !a->Contains(w)) continue;
        const float z = a->transform().Position().z;
        if (z < bestZ) {
            best = &a->gameObject();
            bestZ = z;
        }
    }
    return best;
}

void EventSystem::Reset() {
    P() = PointerState{};
}

void EventSystem::Route(PointerAction action, Vector2 screen) {
    PointerState& s = P();
    switch (action) {
        case PointerAction::Press: {
            if (s.down) Route(PointerAction::Release, s.lastPos);
            GameObject* hit = Raycast(screen);
            s = PointerState{};
            s.down = true;
            s.pressPos = s.lastPos = screen;
            GameObject* pressObj = FindHandler<IPointerDownHandler>(hit);
            GameObject* clickObj = FindHandler<IPointerClickHandler>(hit);
            s.press = pressObj ? pressObj : clickObj;
            s.click = clickObj;
            s.drag = FindHandler<IDragHandler>(hit);
            s.eligibleForClick = clickObj != nullptr;
            const PointerEvent e = MakeEvent(screen);
            Send<IPointerDownHandler>(s.press.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            break;
        }
        case PointerAction::Drag: {
            if (!s.down) return;
            if (!s.dragging && (screen - s.pressPos).Length() >= DragThreshold_px()) {
                s.dragging = true;
                // A drag taken by another object (a scroll area around a button) cancels the press.
                if (s.drag.Get() && s.drag.Get() != s.press.Get()) {
                    const PointerEvent up = MakeEvent(screen);
                    Send<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
                    s.press.Reset();
                    s.eligibleForClick = false;
                }
            }
            const PointerEvent e = MakeEvent(screen);
            Send<IDragHandler>(s.drag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
            s.lastPos = screen;
            break;
        }
        case PointerAction::Release: {
            if (!s.down) return;
            const PointerEvent e = MakeEvent(screen);
            Send<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            if (s.eligibleForClick && s.click.Get()) {
                GameObject* releaseClick = FindHandler<IPointerClickHandler>(Raycast(screen));
                if (releaseClick == s.click.Get()) {
                    Send<IPointerClickHandler>(releaseClick,
                                               [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
                }
            }
            s = PointerState{};
            break;
        }
    }
}

}  // namespace engine
