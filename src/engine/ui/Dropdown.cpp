/*
 * Keeps a caption in step with the model and builds the option list afresh under the nearest
 * canvas each time it opens. The list is a full-screen blocker button holding a panel with one
 * button per option; a click on an option goes through Select, a click on the blocker straight to
 * Hide. list_ alone records whether the list is open, so Show, Hide and IsExpanded all go by it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::Update() {
    // Catches changes written straight into the model, past SetValue. With an index out of range
    // only the index is compared, so the caption is not refreshed every frame.
    if (shownValue_ != model.value ||
        (model.value >= 0 && static_cast<size_t>(model.value) < model.options.size() &&
         shownCaption_ != model.options[static_cast<size_t>(model.value)]))
        RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs from the canvas, not from this object, so it would stay up after the dropdown
    // is disabled.
    Hide();
}

void Dropdown::RefreshShownValue() {
    shownValue_ = model.value;
    shownCaption_ = (model.value >= 0 && static_cast<size_t>(model.value) < model.options.size())
                        ? model.options[static_cast<size_t>(model.value)]
                        : std::string();
    if (captionText) captionText->text = shownCaption_;
}

bool Dropdown::IsExpanded() const {
    return static_cast<bool>(list_);
}
GameObject* Dropdown::ListObject() const {
    return list_.Get();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!interactable() || !IsActiveAndEnabled()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Select(int index) {
    // Closed before the value changes, so subscribers of onValueChanged already find IsExpanded()
    // false.
    Hide();
    SetValue(index);
}

void Dropdown::Hide() {
    GameObject* list = list_.Get();
    list_.Reset();
    if (!list || list->IsDestroyed()) return;
    Runtime* rt = Runtime::Current();
    if (rt && rt->ApplicationQuitting()) return;
    // Drawing and hit tests skip inactive objects, so the list is gone for both at once, whenever
    // the destruction itself happens.
    list->SetActive(false);
    GameObject::Destroy(list);
}

void Dropdown::Show() {
    if (list_) return;
    Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    auto* self = GetComponent<RectTransform>();
    if (!canvas || !self) return;
    // The list lives on the canvas itself, over every other widget; a full-screen blocker behind
    // it closes the list when the player taps elsewhere.
    GameObject* list = GameObject::Create(gameObject().name() + " List", &canvas->gameObject());
    list_ = list;
    auto* blockerRect = list->AddComponent<RectTransform>();
    blockerRect->Stretch();
    auto* blocker = list->AddComponent<Image>();
    // Hit tests ask only for enabled and raycastTarget, so the near-zero alpha does not stop taps.
    blocker->color = {0, 0, 0, 0.001f};
    auto* blockerButton = list->AddComponent<Button>();
    blockerButton->pressedScale = 1.0f;
    blockerButton->onClick.Subscribe([this] { Hide(); });

    const auto corners = self->GetWorldCorners();
    // Taken into the canvas's own space, so the width comes out in canvas units whatever the
    // canvas's scale.
    const Vector3 bl = canvas->transform().InverseTransformPoint(corners[0]);
    const Vector3 br = canvas->transform().InverseTransformPoint(corners[3]);
    const float width = br.x - bl.x;
    const int n = static_cast<int>(model.options.size());
    const float pad = 8.0f;

    GameObject* panel = GameObject::Create("Panel", list);
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->pivot = {0.0f, 1.0f};
    // One row per option plus padding above and below: 3 options at 72 give 3 * 72 + 16 = 232.
    panelRect->SetSize({width, itemHeight * static_cast<float>(n) + pad * 2});
    panel->transform().SetLocalPosition({bl.x, bl.y - 4.0f, 0});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->sprite = listSprite;
    panelImage->type = listSprite.border.Any() ? Image::Type::Sliced : Image::Type::Simple;
    panelImage->color = listColor;

    for (int i = 0; i < n; ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), panel);
        auto* itemRect = item->AddComponent<RectTransform>();
        itemRect->SetAnchors({0, 1}, {1, 1});
        itemRect->pivot = {0.5f, 1.0f};
        itemRect->SetSize({width - pad * 2, itemHeight});
        // Row tops count down from the panel's top edge: with rows of 72, row 0 is at -8 and row 2
        // at -152.
        itemRect->SetAnchoredPosition({0, -pad - itemHeight * static_cast<float>(i)});
        auto* bg = item->AddComponent<Image>();
        bg->sprite = itemSprite;
        bg->type = itemSprite.border.Any() ? Image::Type::Sliced : Image::Type::Simple;
        // Unselected rows are drawn fully transparent, but their image stays enabled and still
        // takes the taps.
        bg->color = i == model.value ? selectedColor : Color{itemColor.r, itemColor.g, itemColor.b, 0.0f};
        auto* button = item->AddComponent<Button>();
        button->pressedScale = 1.0f;
        button->onClick.Subscribe([this, i] { Select(i); });

        GameObject* label = GameObject::Create("Label", item);
        auto* labelRect = label->AddComponent<RectTransform>();
        labelRect->Stretch();
        labelRect->sizeDelta = {-24.0f, 0};
        auto* text = label->AddComponent<Text>();
        text->text = model.options[static_cast<size_t>(i)];
        text->fontSize = itemFontSize;
        text->color = textColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->wrap = false;
        text->raycastTarget = false;
    }
}

}  // namespace engine
