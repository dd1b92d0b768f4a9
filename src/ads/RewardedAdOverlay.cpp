/*
 * Builds the ad screen's widgets once in Awake and from then on keeps them in step with the
 * service by polling. Refresh carries the state one way, from IsShowing and SecondsLeft to the
 * panel and its two labels. The close button changes no widget itself: it calls Skip on the
 * service, and the panel goes away in a later Refresh, once the service no longer reports a
 * showing video. The panel is a child of the component's own object, so hiding it leaves Update
 * running to notice the next video.
 */
#include "ads/RewardedAdOverlay.h"

#include "ads/RewardedAd.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ads {

namespace {

// The new object already has its RectTransform, so callers use the result of GetComponent without
// a null test.
engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent);
    o->AddComponent<engine::RectTransform>();
    return o;
}

engine::Text* Label(engine::GameObject& parent, const char* name, float fontSize, engine::Vector2 anchor,
                    engine::Vector2 size, engine::Vector2 offset) {
    engine::GameObject* o = Child(parent, name);
    auto* rect = o->GetComponent<engine::RectTransform>();
    // Both anchors are the same point, so the size is absolute and the offset counts from that
    // point: the title, at {0.5, 1.0} with {0, -50}, hangs from the frame's top edge.
    rect->SetAnchors(anchor, anchor);
    rect->SetSize(size);
    rect->SetAnchoredPosition(offset);
    auto* text = o->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = {1, 1, 1, 1};
    // The label of the close button is as large as the button (160 by 70), so a text that took
    // touches would cover it.
    text->raycastTarget = false;
    return text;
}

}  // namespace

void RewardedAdOverlay::Awake() {
    auto* canvas = gameObject().AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;

    panel_ = Child(gameObject(), "Video");
    panel_->GetComponent<engine::RectTransform>()->Stretch();
    auto* backdrop = panel_->AddComponent<engine::Image>();
    backdrop->color = {0.06f, 0.06f, 0.09f, 1.0f};  // opaque: the game does not show through

    // The "video": a lighter frame in the middle of the screen with the countdown in it.
    engine::GameObject* frame = Child(*panel_, "Frame");
    auto* frameRect = frame->GetComponent<engine::RectTransform>();
    frameRect->SetSize({640, 360});
    auto* frameImage = frame->AddComponent<engine::Image>();
    frameImage->color = {0.16f, 0.18f, 0.26f, 1.0f};
    frameImage->raycastTarget = false;

    Label(*frame, "Title", 36, {0.5f, 1.0f}, {600, 60}, {0, -50})->text = "Rewarded video";
    countdown_ = Label(*frame, "Countdown", 150, {0.5f, 0.5f}, {600, 180}, {0, -10});
    caption_ = Label(*panel_, "Caption", 28, {0.5f, 0.5f}, {660, 50}, {0, -240});
    caption_->color = {0.75f, 0.75f, 0.8f, 1.0f};

    engine::GameObject* closeObject = Child(*panel_, "Close");
    auto* closeRect = closeObject->GetComponent<engine::RectTransform>();
    closeRect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    // With pivot and anchors all in the top right corner, the offset {-24, -24} is the gap between
    // the two corners, whatever the button's size.
    closeRect->pivot = {1.0f, 1.0f};
    closeRect->SetSize({160, 70});
    closeRect->SetAnchoredPosition({-24, -24});
    auto* closeImage = closeObject->AddComponent<engine::Image>();
    closeImage->color = {0.3f, 0.3f, 0.34f, 1.0f};
    close_ = closeObject->AddComponent<engine::Button>();
    close_->onClick.Subscribe([this] { OnCloseButtonClick(); });
    auto* closeLabel = Label(*closeObject, "Label", 30, {0.5f, 0.5f}, {160, 70}, {0, 0});
    closeLabel->text = "Close";

    // Must stay last: Refresh uses panel_, countdown_ and caption_ without null tests.
    Refresh();
}

void RewardedAdOverlay::Update() {
    Refresh();
}

bool RewardedAdOverlay::IsVisible() const {
    // panel_ is null until Awake has run, which counts as hidden.
    return panel_ && panel_->activeSelf();
}

void RewardedAdOverlay::OnCloseButtonClick() {
    Service().Skip();
}

RewardedAd& RewardedAdOverlay::Service() const {
    // Looked up on each call, so a service set later is used from the next Refresh, and setting
    // null returns to the shared instance.
    return service_ ? *service_ : RewardedAd::Instance();
}

void RewardedAdOverlay::Refresh() {
    const RewardedAd& service = Service();
    const bool showing = service.IsShowing();
    if (panel_->activeSelf() != showing) panel_->SetActive(showing);
    if (!showing) {
        // Both are reset together. If a video closed at 5 s and the next began at 5 s, a kept
        // shownSeconds_ would make the test below return early and leave countdownText_ empty.
        countdownText_.clear();
        shownSeconds_ = -1;
        return;
    }
    const int seconds = service.SecondsLeft();
    // The texts are rebuilt only when the whole second changes, not on each frame.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    countdownText_ = std::to_string(seconds);
    countdown_->text = countdownText_;
    caption_->text =
        seconds > 0 ? "Reward in " + countdownText_ + " s  (closing now gives no reward)" : "Reward earned";
}

}  // namespace ads
