/*
 * Keeps a widget's look in step with three flags: interactable, pressed and focused. The handlers
 * and setters change a flag and then call ApplyLook, which works out tint, scale and focus frame
 * afresh from all three. The frame is built on the first focus and afterwards only shown or
 * hidden.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float kFrameGap = Selectable::kFocusFrameGap;
constexpr float kFrameWidth = Selectable::kFocusFrameWidth;

// Four bars around the parent's rectangle, drawn over it; they take no pointer.
GameObject* MakeFocusFrame(GameObject& owner, Color color) {
    GameObject* frame = GameObject::Create("FocusFrame", &owner);
    auto* rt = frame->AddComponent<RectTransform>();
    rt->Stretch();
    // On stretched anchors sizeDelta is the excess over the parent: a gap of 3 adds 6 per axis, 3
    // on each side.
    rt->sizeDelta = {2 * kFrameGap, 2 * kFrameGap};
    struct Bar {
        Vector2 min, max, size, pos;
    };
    const Bar bars[] = {
        {{0, 1}, {1, 1}, {2 * kFrameWidth, kFrameWidth}, {0, -kFrameWidth / 2}},  // top
        {{0, 0}, {1, 0}, {2 * kFrameWidth, kFrameWidth}, {0, kFrameWidth / 2}},   // bottom
        {{0, 0}, {0, 1}, {kFrameWidth, 0}, {kFrameWidth / 2, 0}},                 // left
        {{1, 0}, {1, 1}, {kFrameWidth, 0}, {-kFrameWidth / 2, 0}},                // right
    };
    for (const Bar& b : bars) {
        GameObject* bar = GameObject::Create("Bar", frame);
        auto* brt = bar->AddComponent<RectTransform>();
        brt->SetAnchors(b.min, b.max);
        brt->sizeDelta = b.size;
        brt->SetAnchoredPosition(b.pos);
        auto* img = bar->AddComponent<Image>();
        img->color = color;
        img->raycastTarget = false;
    }
    return frame;
}

}  // namespace

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyLook();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Drops a press in progress, so enabling the widget again does not bring back the pressed
    // look.
    if (!on) pressed_ = false;
    ApplyLook();
}

void Selectable::SetFocused(bool on) {
    if (focused_ == on) return;
    focused_ = on;
    ApplyLook();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!interactable_) return;
    EventSystem::NotePressed(this);
    pressed_ = true;
    ApplyLook();
}

// Does not check interactable_, so a press is cleared even if the widget was disabled meanwhile.
void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyLook();
}

// A hidden widget may not get its release, so the press ends here.
void Selectable::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

void Selectable::ApplyLook() {
    // Looked up again because the Graphic may have been added after Awake.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    Graphic* g = targetGraphic;
    if (g) g->SetTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
    Transform& t = g ? g->transform() : transform();
    // The factors multiply: pressed and focused at the defaults gives 0.95 * 1.06 = 1.007.
    const float scale = (pressed_ ? pressedScale : 1.0f) * (focused_ ? focusedScale : 1.0f);
    if (scale != appliedScale_) {
        // The rest scale is captured only while unscaled, and each new scale is computed from it,
        // so repeated changes do not compound. Once the factor is back at 1, the next change
        // captures the size anew.
        if (!scaled_) restScale_ = t.LocalScale();
        t.SetLocalScale(restScale_ * scale);
        scaled_ = scale != 1.0f;
        appliedScale_ = scale;
    }
    GameObject* frame = nullptr;
    // The frame is recognised by name alone, so no other child may be called "FocusFrame".
    for (size_t i = 0; i < gameObject().ChildCount(); ++i) {
        if (gameObject().GetChild(i)->name() == "FocusFrame") frame = gameObject().GetChild(i);
    }
    // focusColor is read only here, when the frame is made; an object without a RectTransform gets
    // no frame.
    if (focused_ && !frame && gameObject().GetComponent<RectTransform>())
        frame = MakeFocusFrame(gameObject(), focusColor);
    if (frame) frame->SetActive(focused_);
}

}  // namespace engine
