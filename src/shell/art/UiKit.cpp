#include "shell/art/UiKit.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

GameObject* UiKit::Node(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetSize(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

engine::Image* UiKit::Backdrop(GameObject* parent) {
    GameObject* o = GameObject::Create("Backdrop", parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    auto* img = o->AddComponent<engine::Image>();
    img->color = GameArt::Instance().BackdropColor();
    return img;
}

GameObject* UiKit::Panel(GameObject* parent, Vector2 size, Vector2 pos, const std::string& name) {
    GameObject* o = Node(parent, name, size, pos);
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = GameArt::Instance().Panel();
    img->type = engine::Image::Type::Sliced;
    return o;
}

engine::Image* UiKit::Inset(GameObject* parent, Vector2 size, Vector2 pos) {
    GameObject* o = Node(parent, "Inset", size, pos);
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = GameArt::Instance().PanelInset();
    img->type = engine::Image::Type::Sliced;
    return img;
}

engine::Text* UiKit::Label(GameObject* parent, const std::string& text, float fontSize, Vector2 size, Vector2 pos,
                           engine::TextAnchor align, Color color) {
    GameObject* o = Node(parent, "Label", size, pos);
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->fontStyle = engine::FontStyle::Bold;
    t->outlineWidth = std::max(1.5f, fontSize * 0.06f);
    t->outlineColor = {0.03f, 0.03f, 0.12f, 0.75f};
    t->shadowOffset = {0, -std::max(1.5f, fontSize * 0.06f)};
    t->shadowColor = {0, 0, 0, 0.45f};
    t->raycastTarget = false;
    return t;
}

engine::Button* UiKit::TextButton(GameObject* parent, const std::string& label, GameArt::ButtonColor color, Vector2 size,
                                  Vector2 pos, float fontSize) {
    GameObject* o = Node(parent, label + " Button", size, pos);
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = GameArt::Instance().Button(color);
    img->type = engine::Image::Type::Sliced;
    auto* b = o->AddComponent<engine::Button>();
    b->targetGraphic = img;
    GameObject* textObj = Node(o, "Text", {size.x - 24, size.y - 12}, {0, 3});
    textObj->GetComponent<engine::RectTransform>()->Stretch();
    textObj->GetComponent<engine::RectTransform>()->sizeDelta = {-24, -12};
    textObj->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 3});
    auto* t = textObj->AddComponent<engine::Text>();
    t->text = label;
    t->fontSize = fontSize > 0 ? fontSize : std::min(size.y * 0.42f, 44.0f);
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->fontStyle = engine::FontStyle::Bold;
    t->wrap = false;
    t->outlineWidth = 2.0f;
    t->outlineColor = {0.0f, 0.0f, 0.0f, 0.35f};
    t->raycastTarget = false;
    return b;
}

engine::Button* UiKit::IconButton(GameObject* parent, const engine::Sprite& icon, Vector2 size, Vector2 pos) {
    GameObject* o = Node(parent, icon.name + " Button", size, pos);
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = icon;
    img->preserveAspect = true;
    auto* b = o->AddComponent<engine::Button>();
    b->targetGraphic = img;
    return b;
}

engine::Image* UiKit::Icon(GameObject* parent, const engine::Sprite& sprite, Vector2 size, Vector2 pos) {
    GameObject* o = Node(parent, sprite.name.empty() ? "Icon" : sprite.name, size, pos);
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

engine::Slider* UiKit::Meter(GameObject* parent, Vector2 size, Vector2 pos, bool vertical, Color tint) {
    const GameArt& art = GameArt::Instance();
    GameObject* o = Node(parent, "Meter", size, pos);
    auto* track = o->AddComponent<engine::Image>();
    track->sprite = art.SliderTrack();
    track->type = engine::Image::Type::Sliced;
    GameObject* area = Node(o, "Fill Area", size);
    auto* areaRect = area->GetComponent<engine::RectTransform>();
    areaRect->Stretch();
    areaRect->sizeDelta = {-8, -8};
    GameObject* fill = Node(area, "Fill", size);
    auto* fillImg = fill->AddComponent<engine::Image>();
    fillImg->sprite = art.SliderFill();
    fillImg->type = engine::Image::Type::Sliced;
    fillImg->color = tint;
    fillImg->raycastTarget = false;
    auto* slider = o->AddComponent<engine::Slider>();
    slider->direction = vertical ? engine::Slider::Direction::BottomToTop : engine::Slider::Direction::LeftToRight;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->disabledColor = Color::White();
    slider->SetInteractable(false);
    slider->UpdateVisuals();
    return slider;
}
