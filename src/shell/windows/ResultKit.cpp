/*
 * Builds the widgets of the result screens in code: pictures, labels, keys and dialogs, made of
 * MenuKit nodes with the ResultArt look on top. Keys start from MakeKey, which makes the face and
 * button, and then gain an icon or caption through Picture and Label. The returned structs hand
 * out the parts so that callers can wire them.
 */
#include "shell/windows/ResultKit.h"

#include <algorithm>
#include <utility>

#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/windows/ClickSound.h"
#include "shell/windows/FitText.h"
#include "shell/windows/MenuKit.h"

namespace ResultKit {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace Palette = ResultArt::Palette;

// The layout nodes are the menus' own; the result screens only add their look.
GameObject* Node(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
    return MenuKit::Node(parent, name, size, pos);
}

GameObject* Pinned(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset) {
    return MenuKit::Pinned(parent, name, anchor, size, offset);
}

GameObject* Fill(GameObject* parent, const std::string& name) { return MenuKit::Fill(parent, name); }

engine::Image* AddImage(GameObject* o, const engine::Sprite& sprite, Color color, bool sliced) {
    return MenuKit::AddImage(o, sprite, color, sliced);
}

engine::Image* Picture(GameObject* parent, const std::string& name, const engine::Sprite& sprite, Vector2 size,
                       Vector2 pos, Color color, bool sliced) {
    GameObject* o = Node(parent, name, size, pos);
    auto* img = AddImage(o, sprite, color, sliced);
    // A sliced picture has to stretch with its rectangle, so only unsliced ones keep their
    // proportions.
    img->preserveAspect = !sliced;
    // Pictures and labels take no presses, so an icon or caption on a key does not block the
    // button under it.
    img->raycastTarget = false;
    return img;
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
    if (style.outline) {
        t->outlineWidth = 2.5f;
        t->outlineColor = Palette::Outline;
    }
    if (!key.empty()) o->AddComponent<UiTranslator>()->SetKey(key);
    o->AddComponent<FitText>();
    return t;
}

namespace {

Key MakeKey(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, Color color,
            const engine::Sprite& face) {
    Key k;
    k.obj = Node(parent, name, size, pos);
    // A face with any border is drawn sliced, so its corners keep their shape at other sizes; one
    // without is simply scaled.
    k.image = AddImage(k.obj, face, color, face.border.Any());
    k.button = k.obj->AddComponent<engine::Button>();
    k.button->targetGraphic = k.image;
    return k;
}

}  // namespace

Key TextButton(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, Color color,
               const std::string& key, const engine::Sprite& icon, float fontSize) {
    Key k = MakeKey(parent, name, size, pos, color, ResultArt::Button());
    // Just over half the key's height, at most 52: a height of 80 gives 41.6, a height of 120
    // gives 52.
    const float iconSize = std::min(size.y * 0.52f, 52.0f);
    float textLeft = 16.0f;
    if (icon) {
        // The icon starts 22 units from the key's left edge, and the caption begins 8 units after
        // it.
        k.icon = Picture(k.obj, "Icon", icon, {iconSize, iconSize}, {-size.x * 0.5f + 22.0f + iconSize * 0.5f, 4.0f});
        textLeft = 30.0f + iconSize;
    }
    LabelStyle st;
    st.fontSize = fontSize;
    st.color = Palette::Light;
    st.bold = true;
    st.outline = true;
    // The caption keeps 16 units free on the right. On a 300 x 100 key with an icon, textLeft is
    // 82, so the width is 202 and the centre 33: the caption runs from -68 to 134 on a key
    // spanning -150 to 150.
    const float textWidth = size.x - textLeft - 16.0f;
    k.caption = Label(k.obj, "Caption", {textWidth, size.y - 20.0f}, {(textLeft - 16.0f) * 0.5f, 4.0f}, st, key);
    return k;
}

Key IconButton(GameObject* parent, const std::string& name, float diameter, Vector2 pos, Color color,
               const engine::Sprite& icon) {
    Key k = MakeKey(parent, name, {diameter, diameter}, pos, color, ResultArt::Circle());
    // A darker rim under the disc reads as a key.
    k.image->color = color;
    k.icon = Picture(k.obj, "Icon", icon, {diameter * 0.52f, diameter * 0.52f}, {0, 0});
    return k;
}

void OnClick(const Key& key, std::function<void()> action) {
    if (!key.button) return;
    key.button->onClick.Subscribe([action = std::move(action)] {
        // The click sounds before the action, which may close the window, and sounds even when the
        // action is empty.
        PlayNormalClick();
        if (action) action();
    });
}

Dialog MakeDialog(GameObject& canvas, const std::string& name, Vector2 panelSize, const std::string& titleKey,
                  Vector2 offset, Color header) {
    Dialog d;
    d.root = Fill(&canvas, name + "Back");
    AddImage(d.root, {}, Palette::Backdrop);
    // The panel hangs under the backdrop, so switching the root off hides the whole dialog.
    d.panel = Node(d.root, name, panelSize, offset);
    AddImage(d.panel, ResultArt::Panel(), Palette::Panel, true);
    // Pinned at the top centre and 28 units narrower than the panel, which leaves 14 on each side:
    // a 600 wide panel gets a 572 wide bar.
    GameObject* bar = Pinned(d.panel, "TitleBar", {0.5f, 1.0f}, {panelSize.x - 28.0f, 84.0f}, {0.0f, -14.0f});
    AddImage(bar, ResultArt::Pill(), header, true)->raycastTarget = false;
    LabelStyle st;
    st.fontSize = kTitleSize;
    st.color = Palette::Light;
    st.bold = true;
    st.outline = true;
    d.title = Label(bar, "Title", {panelSize.x - 80.0f, 70.0f}, {0, 2}, st, titleKey);
    return d;
}

}  // namespace ResultKit
