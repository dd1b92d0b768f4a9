/*
 * Turns pointer actions into down, drag, up and click calls on handler components, and moves a key
 * or pad focus among the selectables. Both rest on one hit test: the root canvases are laid out,
 * each is walked in hierarchy order and the last graphic under the point wins. Pointer events then
 * go to the nearest object at or above the hit that has a suitable handler, while the focus uses
 * the hit to tell whether a widget can be reached. The gesture and the focus are kept between
 * calls in the current Runtime's state.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Subsystems.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// One gesture, from press to release. Route() assigns a fresh one at both ends, so nothing of one
// gesture carries into the next.
struct PointerState {
    bool down = false;
    Vector2 pressPos, lastPos;
    // These may be three different objects: for a button inside a scroll area, press and click can
    // be the button while drag is the area around it. They are read through Get() at each use
    // because handlers run in between.
    Ref<GameObject> press, drag, click;
    bool dragging = false;
    // Set at the press when a click handler was found, and cleared when a drag goes to an object
    // other than the pressed one. A drag handled by the pressed object itself leaves it set.
    bool eligibleForClick = false;
};

struct FocusState {
    Ref<Selectable> focus;
    // Where the keys go on from after the pointer: the focus it hid, or the key it last pressed.
    Ref<Selectable> resume;
    // Keys a window opened over, newest last: closing the window gives the focus back to them.
    std::vector<Ref<Selectable>> covered;
    // Far enough back that navigation does not start out suspended: at frame 0 the distance is 10,
    // outside the 0 to 1 that NavigationSuspended() accepts.
    int64_t suspendedFrame = -10;
};

// The pointer and the focus of one Runtime: a new Runtime starts with neither.
struct UiState : Subsystem {
    PointerState pointer;
    FocusState focus;
};

// The current Runtime's, made on first use; null without a Runtime (then there is nothing to
// route or focus).
UiState* U() {
    return Subsystems::Current<UiState>();
}
// P() and F() dereference U() unchecked, so a caller must first know that there is a Runtime.
PointerState& P() {
    return U()->pointer;
}
FocusState& F() {
    return U()->focus;
}

// The same test as Canvas::IsDrawn(), so the pointer meets the canvases that are drawn. A nested
// canvas is left out here because Visit() reaches it through its root's tree.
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

// Each hit overwrites `best`, so a child beats its parent and a later sibling beats an earlier
// one, as in drawing. `clipped` means the point lies outside the view of some scroll area above.
void Visit(GameObject& o, Vector3 p, bool clipped, GameObject*& best) {
    if (!o.activeInHierarchy()) return;
    if (!clipped && HitsGraphic(o, p)) best = &o;
    // Starts from the inherited value, so an inner scroll area can narrow the view but cannot
    // reopen what an outer one clipped. The area's own graphics were tested above with the
    // inherited value, since it clips its children and not itself.
    bool childClipped = clipped;
    if (auto* sa = o.GetComponent<ScrollArea>(); sa && sa->enabled()) {
        auto* rt = o.GetComponent<RectTransform>();
        if (rt && !rt->ContainsWorldPoint(p)) childClipped = true;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.GetChild(i), p, childClipped, best);
}

// Uses the rectangles as they stand, so the canvas must have been laid out before.
GameObject* HitCanvas(Canvas& c, Vector2 screen) {
    GameObject* best = nullptr;
    Visit(c.gameObject(), c.ScreenToCanvasWorld(screen), false, best);
    return best;
}

template <class I>
GameObject* FindHandler(GameObject* o) {
    // Starts at the object itself and climbs, so the innermost active handler wins. A null start
    // gives null, which lets callers pass a missed raycast straight in.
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
    // The targets are gathered before the first call because a handler may add or remove
    // components, which would upset a loop over the live list. Each is then resolved and checked
    // again, so one destroyed or disabled by an earlier handler is skipped.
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
    // Measured from the last routed position, so the event must be made before lastPos moves on.
    // At a press lastPos has just been set to the same point and the delta is zero.
    e.delta = screen - s.lastPos;
    if (Camera* cam = Camera::main()) e.worldPosition = cam->ScreenToWorldPoint(screen);
    e.dragging = s.dragging;
    e.pressTarget = s.press.Get();
    return e;
}

float DragThreshold_px() {
    // The smaller ratio counts: on a screen at half the reference width and full reference height,
    // s is 0.5 and the threshold is half of kDragThreshold_refpx.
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
    // Overlays are drawn over every camera, so a hit on one ends the search before any depth is
    // compared.
    for (Canvas* c : overlays) {
        if (GameObject* hit = HitCanvas(*c, screen)) return hit;
    }
    // Camera canvases and world areas compete by depth: the nearest (smallest z) wins, a canvas
    // before an area at the same depth.
    GameObject* best = nullptr;
    float bestZ = std::numeric_limits<float>::infinity();
    for (Canvas* c : canvases) {
        if (c->renderMode != Canvas::RenderMode::ScreenSpaceCamera) continue;
        // With canvases at z 10 and z -2, a hit at 10 still lets the one at -2 be tried and win,
        // while a hit at -2 skips the one at 10. At equal depth the first one hit stays.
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

// Searches front to back: overlays by falling sortingOrder, then camera canvases by rising planeZ,
// with world areas left out. The caller lays out first; CanReach() runs this for one widget after
// another, and a layout for each would be repeated work.
GameObject* RaycastUiLaidOut(Vector2 screen_px) {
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

// An object counts as within itself.
bool IsWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Climbs to the top without stopping at the first canvas, so the outermost one is returned,
// enabled or not; null when there is none.
Canvas* RootCanvasOf(GameObject& o) {
    Canvas* root = nullptr;
    for (GameObject* p = &o; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return root;
}

Vector3 WorldCentre(const RectTransform& rt) {
    const auto c = rt.GetWorldCorners();
    return (c[0] + c[2]) * 0.5f;
}

// The innermost enabled scroll area around an object, or null.
ScrollArea* ScrollAreaAround(GameObject& o) {
    for (GameObject* p = o.parent(); p; p = p->parent()) {
        if (auto* sa = p->GetComponent<ScrollArea>(); sa && sa->enabled()) return sa;
    }
    return nullptr;
}

struct Candidate {
    Selectable* selectable;
    Vector2 screen;  // its centre on the screen
};

// Whether a tap could reach the selectable: the widget hit at its centre is it or inside it. One
// scrolled out of its scroll area's view counts when the scroll area itself can be reached.
bool CanReach(Selectable& s, Vector2& screenOut) {
    // Needs a current layout. `screenOut` is written once a rectangle and an enabled root canvas
    // are found, even if the answer is then false.
    if (!s.IsActiveAndEnabled() || !s.interactable() || !s.navigable) return false;
    auto* rt = s.GetComponent<RectTransform>();
    Canvas* canvas = RootCanvasOf(s.gameObject());
    if (!rt || !canvas || !canvas->enabled()) return false;
    const Vector3 centre = WorldCentre(*rt);
    screenOut = canvas->CanvasWorldToScreen(centre);
    if (ScrollArea* sa = ScrollAreaAround(s.gameObject())) {
        auto* view = sa->GetComponent<RectTransform>();
        if (view && !view->ContainsWorldPoint(centre)) {
            // The widget's own centre is clipped here and could not be hit, so the centre of the
            // view is tried instead. Such a widget may still take the focus because Focus()
            // scrolls it into view.
            GameObject* hit = RaycastUiLaidOut(canvas->CanvasWorldToScreen(WorldCentre(*view)));
            return hit && IsWithin(hit, &sa->gameObject());
        }
    }
    GameObject* hit = RaycastUiLaidOut(screenOut);
    return hit && IsWithin(hit, &s.gameObject());
}

std::vector<Candidate> Candidates() {
    // One layout serves all the reach tests below, which read the rectangles without refreshing
    // them.
    EventSystem::LayoutAll();
    std::vector<Candidate> out;
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        Vector2 at;
        if (CanReach(*s, at)) out.push_back({s, at});
    }
    // Reading order: rows top to bottom (centres within a small band share a row), left to right.
    const float band = 24.0f * std::min(static_cast<float>(Screen::width()) / Screen::kReferenceWidth,
                                        static_cast<float>(Screen::height()) / Screen::kReferenceHeight);
    std::stable_sort(out.begin(), out.end(), [band](const Candidate& a, const Candidate& b) {
        if (std::abs(a.screen.y - b.screen.y) > band) return a.screen.y < b.screen.y;
        return a.screen.x < b.screen.x;
    });
    return out;
}

// The one place that changes the stored focus, so SetFocused() calls stay paired: the old widget
// is told before the new one. Setting the same widget again does nothing, not even scrolling.
void Focus(Selectable* next) {
    if (!U()) return;
    FocusState& f = F();
    Selectable* old = f.focus.Get();
    if (old == next) return;
    if (old) old->SetFocused(false);
    f.focus = next;
    if (!next) return;
    next->SetFocused(true);
    if (ScrollArea* sa = ScrollAreaAround(next->gameObject())) {
        if (auto* rt = next->GetComponent<RectTransform>()) sa->ScrollToShow(*rt, Selectable::kFocusReach);
    }
}

Selectable* DefaultOf(const std::vector<Candidate>& candidates) {
    Selectable* best = nullptr;
    for (const Candidate& c : candidates) {
        // The strict comparison keeps the earliest in reading order among equals: priorities 0, 1,
        // 1 give the second candidate. An empty list gives null.
        if (!best || c.selectable->defaultFocus > best->defaultFocus) best = c.selectable;
    }
    return best;
}

// The nearest candidate from `from` in a screen direction (y down), favouring ones straight ahead.
Selectable* Nearest(const std::vector<Candidate>& candidates, const Candidate& from, Vector2 dir) {
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const Candidate& c : candidates) {
        if (c.selectable == from.selectable) continue;
        const Vector2 d = c.screen - from.screen;
        const float along = d.x * dir.x + d.y * dir.y;
        // Drops candidates that are behind or level with the start, which are not in the asked
        // direction.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance costs double. Going right, a widget at offset (100, 0) scores 100 and
        // one at (60, 30) scores 60 + 2 * 30 = 120, so the one straight ahead wins though it is
        // farther.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = c.selectable;
        }
    }
    return best;
}

// Key repeats count as presses, so a held arrow or Tab keeps moving the focus.
bool Pressed(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKeyDown(k) || Input::GetKeyRepeat(k)) return true;
    return false;
}

}  // namespace

Selectable* EventSystem::Focused() {
    return U() ? F().focus.Get() : nullptr;
}

// Takes the widget without a reach test; the next Navigate() tests it, and hides it if the pointer
// was the last device used.
void EventSystem::SetFocus(Selectable* selectable) {
    Focus(selectable);
}

// In reading order, which is also the order Tab steps through.
std::vector<Selectable*> EventSystem::Reachable() {
    std::vector<Selectable*> out;
    for (const Candidate& c : Candidates()) out.push_back(c.selectable);
    return out;
}

void EventSystem::SuspendNavigation() {
    if (U()) F().suspendedFrame = Time::FrameCount();
}

bool EventSystem::NavigationSuspended() {
    if (!U()) return false;
    // Covers the frame of the call and the one after: suspended at frame 100, navigation is off in
    // 100 and 101 and back in 102. A caller that wants it off for longer must keep calling.
    const int64_t since = Time::FrameCount() - F().suspendedFrame;
    return since >= 0 && since <= 1;
}

namespace {

// Bounds the list; beyond this the oldest key is forgotten.
constexpr size_t kCoveredKept = 8;

void Cover(Selectable* s) {
    std::vector<Ref<Selectable>>& covered = F().covered;
    // Removes dead entries and any earlier entry for the same key, so a key stands in the list
    // once, as the newest.
    std::erase_if(covered, [s](const Ref<Selectable>& r) { return !r.Get() || r.Get() == s; });
    covered.emplace_back(s);
    if (covered.size() > kCoveredKept) covered.erase(covered.begin());
}

// The newest covered key a tap could reach again (its window closed); null while it is still
// covered.
Selectable* Uncovered() {
    std::vector<Ref<Selectable>>& covered = F().covered;
    while (!covered.empty()) {
        Selectable* s = covered.back().Get();
        if (!s || !s->IsActiveAndEnabled()) {
            covered.pop_back();
            continue;
        }
        Vector2 at;
        // Stops at the newest live key instead of trying older ones: while it is unreachable its
        // window counts as open, and it stays in the list for a later call.
        if (!CanReach(*s, at)) return nullptr;
        covered.pop_back();
        return s;
    }
    return nullptr;
}

}  // namespace

// Kept until Navigate() next has to choose a focus for the keys, which uses it up.
void EventSystem::NotePressed(Selectable* selectable) {
    if (U()) F().resume = selectable;
}

void EventSystem::Navigate() {
    if (!U()) return;
    if (Input::LastDevice() == InputDevice::Pointer) {
        // Stored just when a focus was showing. On later pointer frames the focus is already null,
        // and writing that would erase the place to go on from.
        if (Selectable* shown = F().focus.Get()) F().resume = shown;
        Focus(nullptr);
        return;
    }
    if (NavigationSuspended()) {
        Focus(nullptr);
        return;
    }
    Selectable* focus = F().focus.Get();
    // A focus already shown moves with the keys; one just shown by the first key of a screen only
    // shows, except after the pointer: then the key acts at once from where the pointer left off.
    bool moves = focus != nullptr;
    std::vector<Candidate> candidates;
    bool haveCandidates = false;
    // Collected on first need and at most once per call, since each candidate costs a hit test and
    // a frame without a move or a default to choose needs none.
    auto all = [&]() -> const std::vector<Candidate>& {
        if (!haveCandidates) candidates = Candidates();
        haveCandidates = true;
        return candidates;
    };
    if (focus) {
        LayoutAll();
        Vector2 at;
        if (!CanReach(*focus, at)) {
            // Still there but out of reach: a window opened over it.
            if (focus->IsActiveAndEnabled()) Cover(focus);
            focus = nullptr;
            moves = false;
        }
    }
    if (!focus) {
        // Keys picked up after the pointer go on from where it left off; a closed window gives the
        // focus back to the key under it that opened it; otherwise the screen's default one.
        LayoutAll();
        Selectable* next = nullptr;
        if (Selectable* resume = F().resume.Get()) {
            // Used up whether or not it can be reached, so it steers a single choice.
            F().resume.Reset();
            Vector2 at;
            moves = true;
            if (CanReach(*resume, at)) {
                next = resume;
            } else if (resume->IsActiveAndEnabled()) {
                // This makes it the newest covered key, so Uncovered() below finds it unreachable
                // and returns null, and the screen's default is shown.
                Cover(resume);
            }
        }
        if (!next) {
            next = Uncovered();
            // If neither the resumed nor an uncovered key was found, the default is shown without
            // moving. A move therefore uses a candidate list made after Focus() has scrolled, not
            // one gathered to pick the default.
            moves = moves && next;
        }
        if (!next) next = DefaultOf(all());
        Focus(next);
        focus = F().focus.Get();
    }
    if (!focus) return;
    const bool back = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    const bool tab = Pressed({Key::Tab});
    // Right wins over Left when both are pressed, as Down wins over Up below.
    const int dx = Pressed({Key::Right, Key::PadRight}) ? 1 : Pressed({Key::Left, Key::PadLeft}) ? -1 : 0;
    const int dy = Pressed({Key::Down, Key::PadDown}) ? 1 : Pressed({Key::Up, Key::PadUp}) ? -1 : 0;
    if (moves && (tab || dx != 0 || dy != 0)) {
        // A widget is offered purely horizontal steps; when Step() declines, the arrow moves the
        // focus instead.
        if (dx != 0 && dy == 0 && !tab && focus->Step(dx)) {
            // The focused widget used the arrow (a slider's value).
        } else {
            const std::vector<Candidate>& list = all();
            auto it = std::find_if(list.begin(), list.end(),
                                   [focus](const Candidate& c) { return c.selectable == focus; });
            if (it != list.end()) {
                Selectable* next = nullptr;
                if (tab) {
                    const size_t n = list.size(), i = static_cast<size_t>(it - list.begin());
                    // Wraps at both ends. With 4 candidates, back from index 0 is (0 + 3) % 4 = 3
                    // and forward from 3 is (3 + 1) % 4 = 0. Adding n - 1 stands for -1, which an
                    // unsigned index cannot take.
                    next = list[(i + (back ? n - 1 : 1)) % n].selectable;
                } else {
                    next = Nearest(list, *it, {static_cast<float>(dx), static_cast<float>(dy)});
                }
                if (next) Focus(next);
            }
        }
    }
    if (Input::GetAnyKeyDown({Key::Return, Key::KeypadEnter, Key::Space, Key::PadA})) {
        // Read again because the move above may have changed it: an arrow and Enter in the same
        // frame activate the newly focused widget.
        if (Selectable* f = F().focus.Get()) f->Activate();
    }
}

void EventSystem::Scroll(Vector2 screen_px, Vector2 notches) {
    LayoutAll();
    GameObject* hit = RaycastUiLaidOut(screen_px);
    if (!hit) return;
    GameObject* target = FindHandler<IScrollHandler>(hit);
    if (!target) {
        // Between the rows of a list nothing of the list may be hit, only the panel it lies on.
        for (ScrollArea* sa : FindObjectsOfType<ScrollArea>()) {
            // Looks the other way round, for a scroll area lying inside the hit object, and
            // accepts it if the pointer is over its view. With none found the target stays null
            // and Send() does nothing.
            if (!sa->IsActiveAndEnabled() || !IsWithin(&sa->gameObject(), hit)) continue;
            auto* view = sa->GetComponent<RectTransform>();
            Canvas* canvas = RootCanvasOf(sa->gameObject());
            if (view && canvas && view->ContainsWorldPoint(canvas->ScreenToCanvasWorld(screen_px))) {
                target = &sa->gameObject();
                break;
            }
        }
    }
    Send<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(notches); });
}

void EventSystem::LayoutAll() {
    // Calls Layout() directly and not LayOutForScreen(), which may skip the work when a canvas can
    // draw its kept quads again.
    for (Canvas* c : RootCanvases()) c->Layout();
}

GameObject* EventSystem::RaycastUi(Vector2 screen_px) {
    LayoutAll();
    return RaycastUiLaidOut(screen_px);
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
        // The smallest z wins, and at equal z the first area found stays.
        if (z < bestZ) {
            best = &a->gameObject();
            bestZ = z;
        }
    }
    return best;
}

void EventSystem::Reset() {
    if (!U()) return;
    P() = PointerState{};
    // Goes through Focus() instead of overwriting the state, so the focused widget is told that it
    // lost the focus.
    Focus(nullptr);
    F().resume.Reset();
    F().covered.clear();
    F().suspendedFrame = -10;
}

void EventSystem::Route(PointerAction action, Vector2 screen) {
    if (!U()) return;
    PointerState& s = P();
    switch (action) {
        case PointerAction::Press: {
            // A second press without a release first ends the old gesture at its last position, so
            // the object pressed before still gets its up event.
            if (s.down) Route(PointerAction::Release, s.lastPos);
            GameObject* hit = Raycast(screen);
            s = PointerState{};
            s.down = true;
            s.pressPos = s.lastPos = screen;
            GameObject* pressObj = FindHandler<IPointerDownHandler>(hit);
            GameObject* clickObj = FindHandler<IPointerClickHandler>(hit);
            // An object that handles just clicks still becomes the press target, so events name it
            // and a drag taken by another object can cancel it.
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
                // Stays set until the gesture ends, so moving back inside the threshold does not
                // turn the drag into a still press.
                s.dragging = true;
                // A drag taken by another object (a scroll area around a button) cancels the press.
                if (s.drag.Get() && s.drag.Get() != s.press.Get()) {
                    // Made before press is reset, so the event still names the object being let
                    // go.
                    const PointerEvent up = MakeEvent(screen);
                    Send<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
                    // Without this the release would send the same object a second up event.
                    s.press.Reset();
                    s.eligibleForClick = false;
                }
            }
            const PointerEvent e = MakeEvent(screen);
            Send<IDragHandler>(s.drag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
            // Moved on after the handlers have run, so the next delta covers the distance since
            // this event.
            s.lastPos = screen;
            break;
        }
        case PointerAction::Release: {
            if (!s.down) return;
            const PointerEvent e = MakeEvent(screen);
            Send<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            if (s.eligibleForClick && s.click.Get()) {
                // The hit test is run again after the up handlers, which may have changed what
                // lies there. The click is sent if the release leads to the same click object as
                // the press, so sliding off a button and letting go does not click it.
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
