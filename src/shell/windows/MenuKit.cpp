/*
 * Assembles the menus' widgets from a few layers: placed objects with a rectangle, then images and
 * labels on them, then keys and whole dialogs made of those. The builders return pointers into the
 * object tree, so callers can adjust a part after it is built. Keys come without an action;
 * OnClick adds one together with the click sound.
 */
#include "shell/windows/MenuKit.h"

#include <algorithm>
#include <utility>

#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "shell/art/GameArt.h"
#include "shell/windows/FitText.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/PopupWindowBackPanel.h"

namespace MenuKit {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace Palette = MenuArt::Palette;

GameObject* Node(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
    GameObject* o = GameObject::Create(name, parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->SetSize(size);
    r->SetAnchoredPosition(pos);
    return o;
}

// The anchor serves as the pivot too, so the offset runs from the parent's anchor point to the
// same point of the object. An anchor of {1, 1} with offset {18, 18} puts the object's top right
// corner 18 units outside the parent's.
GameObject* Pinned(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset) {
    GameObject* o = GameObject::Create(name, parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->pivot = anchor;
    r->SetSize(size);
    r->SetAnchoredPosition(offset);
    return o;
}

GameObject* Fill(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

// Adds a rectangle only where there is none, so the result is never null for a valid object.
engine::RectTransform* RectOf(GameObject* o) {
    if (auto* r = o->GetComponent<engine::RectTransform>()) return r;
    return o->AddComponent<engine::RectTransform>();
}

engine::Image* AddImage(GameObject* o, const engine::Sprite& sprite, Color color, bool sliced) {
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    if (sliced) img->type = engine::Image::Type::Sliced;
    return img;
}

GameObject* Picture(GameObject* parent, const std::string& name, const engine::Sprite& sprite, Vector2 size,
                    Vector2 pos, Color color) {
    GameObject* o = Node(parent, name, size, pos);
    auto* img = AddImage(o, sprite, color);
    img->preserveAspect = true;
    // A picture does not take pointer hits, so an icon laid over a key leaves the click to the
    // key.
    img->raycastTarget = false;
    return o;
}

engine::Text* Label(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, const LabelStyle& style,
                    const std::string& key) {
    GameObject* o = Node(parent, name, size, pos);
    auto* t = o->AddComponent<engine::Text>();
    t->fontSize = style.fontSize;
    t->color = style.color;
    t->alignment = style.alignment;
    t->fontStyle = style.bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    t->wrap = style.wrap;
    t->raycastTarget = false;
    // Light text on glass and on keys gets the game's dark rim and drop shadow.
    const bool light = style.color.r + style.color.g + style.color.b > 1.8f;
    if (style.outline || light) {
        // Rim and shadow grow with the font but keep a floor of 1.5: size 40 gives a rim of 2.4,
        // while size 20 would give 1.2 and is raised.
        t->outlineWidth = std::max(1.5f, style.fontSize * 0.06f);
        t->outlineColor = {0.03f, 0.03f, 0.12f, 0.75f};
        t->shadowOffset = {0, -std::max(1.5f, style.fontSize * 0.05f)};
        t->shadowColor = {0, 0, 0, 0.4f};
    }
    // The lower limit for fitting is 16, or the font's own size when that is smaller, so the
    // minimum never exceeds the starting size.
    o->AddComponent<FitText>()->minFontSize = std::min(style.fontSize, 16.0f);
    if (!key.empty()) Translate(t, key);
    return t;
}

UiTranslator* Translate(engine::Text* label, const std::string& key) {
    auto* tr = label->gameObject().GetComponent<UiTranslator>();
    // A label keeps a single translator; a further call only changes its key.
    if (!tr) tr = label->gameObject().AddComponent<UiTranslator>();
    tr->SetKey(key);
    return tr;
}

Key TextButton(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, Color color,
               const std::string& key, float fontSize) {
    Key k;
    k.obj = Node(parent, name, size, pos);
    // The game's own glossy key where it paints the colour; a tinted key otherwise.
    const engine::Sprite own = MenuArt::GameButton(color);
    // The game's own sprite already carries the colour, so it is drawn in white; tinting it as
    // well would colour it twice.
    k.image = own ? AddImage(k.obj, own, Color::White(), true) : AddImage(k.obj, MenuArt::Button(), color, true);
    k.button = k.obj->AddComponent<engine::Button>();
    k.button->targetGraphic = k.image;
    LabelStyle st{fontSize, Palette::Light, engine::TextAnchor::MiddleCenter, true, true, false};
    // The caption sits a little above the middle: the key's lower lip takes the rest.
    k.caption = Label(k.obj, "Caption", {size.x - 36.0f, size.y - 22.0f}, {0, 3}, st, key);
    return k;
}

Key TextButton(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, Color color,
               const std::string& key, MenuArt::Icon icon, float fontSize) {
    Key k = TextButton(parent, name, size, pos, color, key, fontSize);
    // The icon needs a key taller than 40 to have any size. A 300 by 100 key gets the full 56,
    // centred at x = -96, which leaves 26 units to the left edge.
    const float iconSize = std::min(size.y - 40.0f, 56.0f);
    GameObject* ic = Picture(k.obj, "Icon", MenuArt::IconSprite(icon), {iconSize, iconSize},
                             {-size.x * 0.5f + 26.0f + iconSize * 0.5f, 4});
    k.icon = ic->GetComponent<engine::Image>();
    auto* cr = k.caption->rectTransform().gameObject().GetComponent<engine::RectTransform>();
    // The caption moves into the space right of the icon. On that 300 wide key it is 180 wide and
    // centred at 36, so it runs from -54 to 126: 14 units clear of the icon and 24 from the right
    // edge.
    cr->SetSize({size.x - iconSize - 64.0f, size.y - 22.0f});
    cr->SetAnchoredPosition({iconSize * 0.5f + 8.0f, 3});
    return k;
}

Key IconButton(GameObject* parent, const std::string& name, float diameter, Vector2 pos, Color color,
               MenuArt::Icon icon) {
    Key k;
    // The key is slightly taller than wide, 144 high for a diameter of 136, and its icon sits a
    // twentieth of the diameter above the middle.
    k.obj = Node(parent, name, {diameter, diameter * 144.0f / 136.0f}, pos);
    k.image = AddImage(k.obj, MenuArt::RoundButton(), color);
    k.button = k.obj->AddComponent<engine::Button>();
    k.button->targetGraphic = k.image;
    GameObject* ic = Picture(k.obj, "Icon", MenuArt::IconSprite(icon), {diameter * 0.5f, diameter * 0.5f},
                             {0, diameter * 0.05f});
    k.icon = ic->GetComponent<engine::Image>();
    return k;
}

// The root covers the whole canvas with the backdrop, and the panel with its header, title and
// close key hangs below it, so showing or hiding the root affects the entire dialog. The close key
// has no action yet; the caller has to subscribe one.
Dialog MakeDialog(GameObject& canvas, const std::string& name, Vector2 panelSize, const std::string& titleKey,
                  Vector2 offset) {
    Dialog d;
    d.root = Fill(&canvas, name);
    AddImage(d.root, {}, Palette::Backdrop);
    d.backPanel = d.root->AddComponent<PopupWindowBackPanel>();

    d.panel = Node(d.root, "Panel", panelSize, offset);
    AddImage(d.panel, MenuArt::Panel(), Palette::Panel, true);

    GameObject* header = Pinned(d.panel, "Header", {0.5f, 1.0f}, {panelSize.x - 48.0f, 96.0f}, {0, -20});
    LabelStyle st{kTitleSize + 4.0f, Palette::Title, engine::TextAnchor::MiddleCenter, true, true, false};
    d.title = Label(header, "Title", {panelSize.x - 200.0f, 84.0f}, {0, 0}, st, titleKey);

    // The game's round close key, standing out over the panel's corner.
    d.close.obj = Pinned(d.panel, "CloseButton", {1, 1}, {72, 72}, {18, 18});
    d.close.image = AddImage(d.close.obj, GameArt::Instance().CloseIcon(), Color::White());
    d.close.image->preserveAspect = true;
    d.close.button = d.close.obj->AddComponent<engine::Button>();
    d.close.button->targetGraphic = d.close.image;
    return d;
}

namespace {

// Colours a toggle's label after its state, whichever way the state was set.
class ToggleLabelColor : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Text> label;
    Color on, off;

protected:
    void Update() override {
        engine::Toggle* t = toggle.Get();
        engine::Text* l = label.Get();
        // Reading the state each frame also catches changes made without a notification, which an
        // event handler would miss. If either reference yields null, the colour stays as it is.
        if (t && l) l->color = t->isOn() ? on : off;
    }
};

}  // namespace

// Meant to be called once per label: a second call adds another component, and both would then
// write the colour every frame. The label must not be null.
void FollowToggle(engine::Toggle* toggle, engine::Text* label, Color on, Color off) {
    auto* f = label->gameObject().AddComponent<ToggleLabelColor>();
    f->toggle = toggle;
    f->label = label;
    f->on = on;
    f->off = off;
}

// The sound comes first and plays even for an empty action. Calls add up: a key bound twice runs
// both actions and plays the sound twice per click.
void OnClick(const Key& key, std::function<void()> action) {
    if (!key.button) return;
    key.button->onClick.Subscribe([action = std::move(action)] {
        PlayButtonClick();
        if (action) action();
    });
}

}  // namespace MenuKit
