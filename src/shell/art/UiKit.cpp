/*
 * Builds widget trees in code: small builders create a child object with a RectTransform, hang
 * components on it and hand back the part a caller is likely to adjust. The larger ones are put
 * together from these, so captioned and icon keys share the face-based IconButton, text goes
 * through the Label that takes a style, and MakeDialog assembles a whole window frame. Looks are
 * plain structs filled in by functions such as MenuKey or ResultDialog, and a caller may change a
 * field before passing one on. No state is kept between calls; what has to go on working
 * afterwards lives in attached components such as ToggleLabelColor, FitText and UiTranslator.
 */
#include "shell/art/UiKit.h"

#include <algorithm>
#include <utility>

#include "data/UiTranslator.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Toggle.h"
#include "kestrel/ui/AndroidButtonHandler.h"
#include "shell/windows/DialogName.h"
#include "shell/windows/FitText.h"
#include "shell/windows/MenuRoots.h"
#include "shell/windows/PopupWindowBackPanel.h"

namespace UiKit {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// ---- Nodes and pictures -------------------------------------------------------------------------

GameObject* Node(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos) {
    GameObject* o = GameObject::Create(name, parent);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->SetSize(size);
    r->SetAnchoredPosition(pos);
    return o;
}

// With pivot and anchor at the same point, `offset` is the distance between matching edges or
// corners. Anchor {0.5, 1} with offset {0, -20} puts the node's top edge 20 below the parent's; a
// positive y there would push it out over the top.
GameObject* Pinned(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                   Vector2 offset) {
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

// Looking also creates: an object without a RectTransform gets one here, so callers use the result
// without a null test.
engine::RectTransform* RectOf(GameObject* o) {
    if (auto* r = o->GetComponent<engine::RectTransform>()) return r;
    return o->AddComponent<engine::RectTransform>();
}

// Leaves raycastTarget as Image sets it. A caller whose picture lies over something that must be
// tapped turns it off on the returned image, as Picture and Meter do.
engine::Image* AddImage(GameObject* o, const engine::Sprite& sprite, Color color, bool sliced) {
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    if (sliced) img->type = engine::Image::Type::Sliced;
    return img;
}

engine::Image* Picture(GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                       Vector2 size, Vector2 pos, Color color, bool sliced) {
    GameObject* o = Node(parent, name, size, pos);
    auto* img = AddImage(o, sprite, color, sliced);
    // Keeping the aspect and slicing exclude each other here: a sliced picture has to take the
    // full size it is given, while a plain one would be distorted by it.
    img->preserveAspect = !sliced;
    img->raycastTarget = false;
    return img;
}

engine::Image* Icon(GameObject* parent, const engine::Sprite& sprite, Vector2 size, Vector2 pos) {
    return Picture(parent, sprite.name.empty() ? "Icon" : sprite.name, sprite, size, pos);
}

engine::Image* Backdrop(GameObject* parent) {
    GameObject* o = Fill(parent, "Backdrop");
    // No sprite is given, so the image is a plain rectangle of the backdrop colour.
    return AddImage(o, {}, GameArt::Instance().BackdropColor());
}

GameObject* Panel(GameObject* parent, Vector2 size, Vector2 pos, const std::string& name) {
    GameObject* o = Node(parent, name, size, pos);
    AddImage(o, GameArt::Instance().Panel(), Color::White(), true);
    return o;
}

engine::Image* Inset(GameObject* parent, Vector2 size, Vector2 pos) {
    GameObject* o = Node(parent, "Inset", size, pos);
    return AddImage(o, GameArt::Instance().PanelInset(), Color::White(), true);
}

engine::Slider* Meter(GameObject* parent, Vector2 size, Vector2 pos, bool vertical, Color tint) {
    const GameArt& art = GameArt::Instance();
    GameObject* o = Node(parent, "Meter", size, pos);
    AddImage(o, art.SliderTrack(), Color::White(), true);
    GameObject* area = Node(o, "Fill Area", size);
    auto* areaRect = area->GetComponent<engine::RectTransform>();
    areaRect->Stretch();
    // The anchors are stretched, so sizeDelta is the difference from the track's size: 4 units of
    // the track show on each side. A 200 by 40 meter leaves 192 by 32 for the fill.
    areaRect->sizeDelta = {-8, -8};
    GameObject* fill = Node(area, "Fill", size);
    AddImage(fill, art.SliderFill(), tint, true)->raycastTarget = false;
    auto* slider = o->AddComponent<engine::Slider>();
    slider->direction =
        vertical ? engine::Slider::Direction::BottomToTop : engine::Slider::Direction::LeftToRight;
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    // The slider is a display and is made non-interactable on the next line, which brings its
    // disabled colour into play; white leaves the colours of the art and the tint as they are.
    slider->disabledColor = Color::White();
    slider->SetInteractable(false);
    // Comes last, once the direction and the fill rectangle are set, since the fill is laid out
    // from both.
    slider->UpdateVisuals();
    return slider;
}

// ---- Labels -------------------------------------------------------------------------------------

namespace {

// Rim and shadow are decided separately, and a part whose two widths are both zero leaves the
// text's own settings untouched. With kStageRim a size of 30 gives a rim of 1.8 (30 x 0.06), while
// a size of 20 would give 1.2 and so gets the fixed 1.5. The sizes come from the font size asked
// for, not from one the label may later shrink to.
void ApplyRim(engine::Text* t, const Rim& rim, float fontSize) {
    if (rim.width > 0.0f || rim.widthPerSize > 0.0f) {
        t->outlineWidth = std::max(rim.width, fontSize * rim.widthPerSize);
        t->outlineColor = rim.color;
    }
    if (rim.drop > 0.0f || rim.dropPerSize > 0.0f) {
        // Negative y drops the shadow below the letters.
        t->shadowOffset = {0, -std::max(rim.drop, fontSize * rim.dropPerSize)};
        t->shadowColor = rim.shadowColor;
    }
}

}  // namespace

LabelStyle MenuText(float fontSize) {
    LabelStyle st;
    st.fontSize = fontSize;
    return st;
}

LabelStyle ResultText(float fontSize) {
    LabelStyle st;
    st.fontSize = fontSize;
    st.color = ResultArt::Palette::Ink;
    // The rim is filled in although it is switched off: ResultKey and ResultDialog only set
    // `outline` to Always and get kResultRim with it.
    st.outline = RimOn::Never;
    st.rim = kResultRim;
    st.shrinkTo = 14.0f;
    return st;
}

LabelStyle StageText(float fontSize, engine::TextAnchor align, Color color) {
    LabelStyle st;
    st.fontSize = fontSize;
    st.color = color;
    st.alignment = align;
    st.bold = true;
    st.outline = RimOn::Always;
    st.wrap = true;
    st.rim = kStageRim;
    // Zero keeps Label from adding a FitText, so the text wraps at its full size instead of
    // shrinking.
    st.shrinkTo = 0.0f;
    return st;
}

engine::Text* Label(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos,
                    const LabelStyle& style, const std::string& key) {
    GameObject* o = Node(parent, name, size, pos);
    auto* t = o->AddComponent<engine::Text>();
    t->fontSize = style.fontSize;
    t->color = style.color;
    t->alignment = style.alignment;
    t->fontStyle = style.bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    t->wrap = style.wrap;
    t->raycastTarget = false;
    // Brightness is the plain sum of the three channels, from 0 to 3, with alpha left out. White
    // gives 3.0 and counts as light; the result screens' Ink gives 0.63 and does not. It matters
    // only for RimOn::Light.
    const bool light = style.color.r + style.color.g + style.color.b > 1.8f;
    if (style.outline == RimOn::Always || (style.outline == RimOn::Light && light)) {
        ApplyRim(t, style.rim, style.fontSize);
    }
    if (style.shrinkTo > 0.0f)
        o->AddComponent<FitText>()->minFontSize = std::min(style.fontSize, style.shrinkTo);
    // Without a key no translator is attached and the text stays empty for the caller to fill,
    // which is how the overload below shows its literal text.
    if (!key.empty()) Translate(t, key);
    return t;
}

engine::Text* Label(GameObject* parent, const std::string& text, float fontSize, Vector2 size, Vector2 pos,
                    engine::TextAnchor align, Color color) {
    engine::Text* t = Label(parent, "Label", size, pos, StageText(fontSize, align, color));
    t->text = text;
    return t;
}

UiTranslator* Translate(engine::Text* label, const std::string& key) {
    auto* tr = label->gameObject().GetComponent<UiTranslator>();
    // An existing translator is reused, so calling this again changes the label's key instead of
    // leaving two translators writing to one text.
    if (!tr) tr = label->gameObject().AddComponent<UiTranslator>();
    tr->SetKey(key);
    return tr;
}

namespace {

// Colours a toggle's label after its state, whichever way the state was set.
class ToggleLabelColor : public engine::Component {
  public:
    // Both are held through engine::Ref and looked up again on each update; when either lookup
    // gives null, the colour is left alone.
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Text> label;
    Color on, off;

  protected:
    // Polls the state instead of subscribing to a change event. The colour is therefore written
    // again on each update, and one set on the label by other code does not last.
    void Update() override {
        engine::Toggle* t = toggle.Get();
        engine::Text* l = label.Get();
        if (t && l) l->color = t->isOn() ? on : off;
    }
};

}  // namespace

// The follower sits on the label's object, and the colour first changes at its next Update, not
// during this call. Call it once per label, since each call adds another follower writing the same
// colour.
void FollowToggle(engine::Toggle* toggle, engine::Text* label, Color on, Color off) {
    auto* f = label->gameObject().AddComponent<ToggleLabelColor>();
    f->toggle = toggle;
    f->label = label;
    f->on = on;
    f->off = off;
}

// ---- Keys ---------------------------------------------------------------------------------------

KeyLook MenuKey(Color color, float fontSize) {
    KeyLook look;
    const engine::Sprite own = MenuArt::GameButton(color);
    // GameButton's sprite already has the colour in its pixels, so it is drawn with a white tint;
    // tinting it too would apply the colour twice. An empty sprite means there is no such key for
    // this colour, and the shared button shape is tinted instead.
    look.face = own ? KeyFace{own, Color::White(), true} : KeyFace{MenuArt::Button(), color, true};
    look.caption = MenuText(fontSize);
    look.caption.color = MenuArt::Palette::Light;
    look.caption.bold = true;
    look.caption.outline = RimOn::Always;
    // The caption sits a little above the middle: the key's lower lip takes the rest.
    look.padLeft = 18;
    look.padRight = 18;
    look.padY = 22;
    look.lift = 3;
    look.iconShare = 1;
    // With a share of 1 the icon is the key's height less 40: a key 90 tall gets an icon of 50,
    // and from a height of 96 up the limit of 56 holds.
    look.iconTrim = 40;
    look.iconMax = 56;
    look.iconLeft = 26;
    look.iconLift = 4;
    look.iconGap = 46;
    look.shift = -6;
    return look;
}

KeyLook ResultKey(Color color, float fontSize) {
    KeyLook look;
    const engine::Sprite face = ResultArt::Button();
    // Slicing follows the sprite itself: without a border there is nothing to slice, and the face
    // is drawn as a plain picture.
    look.face = {face, color, face.border.Any()};
    look.caption = ResultText(fontSize);
    look.caption.color = ResultArt::Palette::Light;
    look.caption.bold = true;
    look.caption.outline = RimOn::Always;
    look.padLeft = 16;
    look.padRight = 16;
    look.padY = 20;
    look.lift = 4;
    look.iconShare = 0.52f;
    look.iconTrim = 0;
    look.iconMax = 52;
    look.iconLeft = 22;
    look.iconLift = 4;
    look.iconGap = 30;
    look.shift = 0;
    return look;
}

// The icon fields stay at their defaults, where iconMax is 0, so TextButton would give an icon no
// size with this look. Set them first if such a key is to carry one.
KeyLook GlossyKey(GameArt::ButtonColor color, float fontSize) {
    KeyLook look;
    look.face = {GameArt::Instance().Button(color), Color::White(), true};
    look.caption.fontSize = fontSize;
    look.caption.color = Color::White();
    look.caption.bold = true;
    look.caption.outline = RimOn::Always;
    look.caption.rim = kGlossyKeyRim;
    look.caption.shrinkTo = 0;
    look.padLeft = 12;
    look.padRight = 12;
    look.padY = 12;
    look.lift = 3;
    return look;
}

Key IconButton(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, const KeyFace& face,
               const engine::Sprite& icon, float iconShare, float iconLift) {
    Key k;
    k.obj = Node(parent, name, size, pos);
    k.image = AddImage(k.obj, face.sprite, face.tint, face.sliced);
    if (face.keepAspect) k.image->preserveAspect = true;
    k.button = k.obj->AddComponent<engine::Button>();
    // The button needs to know which graphic stands for its state; here it is the face, not the
    // icon on top.
    k.button->targetGraphic = k.image;
    if (icon) {
        // Both sides of the icon and its lift come from the key's width, so the icon's box is
        // square even on a key that is not. Picture makes it ignore touches, so a tap on the icon
        // still reaches the key.
        k.icon =
            Picture(k.obj, "Icon", icon, {size.x * iconShare, size.x * iconShare}, {0, size.x * iconLift});
    }
    return k;
}

Key TextButton(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, const KeyLook& look,
               const std::string& key, const engine::Sprite& icon) {
    // The icon is not passed on: IconButton would centre it, while here it belongs at the left,
    // beside the caption.
    Key k = IconButton(parent, name, size, pos, look.face);
    float left = look.padLeft;
    float shift = 0.0f;
    if (icon) {
        // Worked through for MenuKey on a key of 264 by 104: 104 - 40 = 64 is limited to 56, and
        // the icon's centre lies at -132 + 26 + 28 = -78. The caption's left inset becomes 46 + 56
        // = 102, its width 264 - 102 - 18 = 144 and its centre (102 - 18) / 2 - 6 = 36, so it
        // spans -36 to 108 and starts 14 past the icon's right edge.
        const float iconSize = std::min(size.y * look.iconShare - look.iconTrim, look.iconMax);
        k.icon = Picture(k.obj, "Icon", icon, {iconSize, iconSize},
                         {-size.x * 0.5f + look.iconLeft + iconSize * 0.5f, look.iconLift});
        left = look.iconGap + iconSize;
        shift = look.shift;
    }
    const float width = size.x - left - look.padRight;
    // Half the difference of the two insets is the middle of the space between them. With equal
    // insets it is 0 and the caption is centred on the key.
    k.caption = Label(k.obj, "Caption", {width, size.y - look.padY},
                      {(left - look.padRight) * 0.5f + shift, look.lift}, look.caption, key);
    return k;
}

engine::Button* TextButton(GameObject* parent, const std::string& label, GameArt::ButtonColor color,
                           Vector2 size, Vector2 pos, float fontSize) {
    // A size of 0 or less means choose one: 42% of the height, at most 44. A key 80 tall gets
    // 33.6; one 120 tall would get 50.4 and is held at 44.
    const KeyLook look = GlossyKey(color, fontSize > 0 ? fontSize : std::min(size.y * 0.42f, 44.0f));
    // The empty key attaches no translator, so the literal caption set next is not replaced by a
    // translated one.
    Key k = TextButton(parent, label + " Button", size, pos, look, {});
    k.caption->text = label;
    return k.button;
}

engine::Button* IconButton(GameObject* parent, const engine::Sprite& icon, Vector2 size, Vector2 pos) {
    return IconButton(parent, icon.name + " Button", size, pos, KeyFace{icon, Color::White(), false, true})
        .button;
}

Key MenuIconButton(GameObject* parent, const std::string& name, float diameter, Vector2 pos, Color color,
                   MenuArt::Icon icon) {
    // `diameter` is the width; the key is slightly taller, in the ratio 144 to 136, so 68 gives 68
    // by 72. The icon takes half the width and is raised by 5% of it, 3.4 units here.
    return IconButton(parent, name, {diameter, diameter * 144.0f / 136.0f}, pos,
                      KeyFace{MenuArt::RoundButton(), color}, MenuArt::IconSprite(icon), 0.5f, 0.05f);
}

Key ResultIconButton(GameObject* parent, const std::string& name, float diameter, Vector2 pos, Color color,
                     const engine::Sprite& icon) {
    const engine::Sprite face = ResultArt::Circle();
    return IconButton(parent, name, {diameter, diameter}, pos, KeyFace{face, color, face.border.Any()}, icon,
                      0.52f, 0.0f);
}

void OnClick(const Key& key, std::function<void()> action) {
    // A Key without a button is accepted and ignored, so a dialog's `close` can be passed even
    // when its look has no close key.
    if (!key.button) return;
    // The action is stored with the button's event and may run long after this call, so whatever
    // it captures must still be valid at the time of a click. The click is played first, and also
    // when the action is empty.
    key.button->onClick.Subscribe([action = std::move(action)] {
        PlayButtonClick();
        if (action) action();
    });
}

// ---- Grids and dialogs --------------------------------------------------------------------------

void Grid(GameObject* o, Vector2 cell, Vector2 spacing, int columns) {
    auto* grid = o->AddComponent<engine::GridLayout>();
    grid->cellSize = cell;
    grid->spacing = spacing;
    grid->constraintCount = columns;
}

GameObject* ScrolledGrid(GameObject* parent, Vector2 size, Vector2 pos, float contentHeight, float top,
                         Vector2 cell, Vector2 spacing, int columns, const KeyFace& well) {
    GameObject* view = Node(parent, "Viewport", size, pos);
    AddImage(view, well.sprite, well.tint, well.sliced);
    auto* scroll = view->AddComponent<engine::ScrollArea>();
    GameObject* content = GameObject::Create("Content", view);
    auto* cr = content->AddComponent<engine::RectTransform>();
    // Anchored along the view's whole top edge: the width follows the view, since sizeDelta.x is
    // 0, while the height is exactly contentHeight. The pivot at the top centre makes the content
    // hang down from that edge, so a positive `top` has to be negated to move it lower.
    cr->SetAnchors({0, 1}, {1, 1});
    cr->pivot = {0.5f, 1.0f};
    cr->sizeDelta = {0, contentHeight};
    cr->SetAnchoredPosition({0, -top});
    // The height is not worked out from the cells. The caller has to pass one that covers its
    // rows: five rows of 100 with gaps of 10 need 540.
    Grid(content, cell, spacing, columns);
    scroll->content = cr;
    return content;
}

DialogLook MenuDialog() {
    DialogLook look;
    look.backdrop = MenuArt::Palette::Backdrop;
    look.backPanel = true;
    // The panel has a fixed name and the root, with no suffix, bears the dialog's own name.
    // ResultDialog does the reverse: the root gets the suffix and the panel the plain name. Code
    // that finds these objects by name depends on this.
    look.panelName = "Panel";
    look.panel = {MenuArt::Panel(), MenuArt::Palette::Panel, true};
    // No barSprite is set, so the header is an unpainted node that only positions the title.
    look.barName = "Header";
    look.barTrim = 48;
    look.barHeight = 96;
    look.barDrop = 20;
    // Leaves 100 free at each side of the title. The close key reaches 54 into the panel from the
    // right, so a centred title stays clear of it.
    look.titleTrim = 200;
    look.titleHeight = 84;
    look.titleLift = 0;
    look.title = MenuText(kTitleSize + 4.0f);
    look.title.color = MenuArt::Palette::Title;
    look.title.bold = true;
    look.title.outline = RimOn::Always;
    // The game's round close key, standing out over the panel's corner.
    look.closeKey = true;
    return look;
}

DialogLook ResultDialog(Color header) {
    DialogLook look;
    look.backdrop = ResultArt::Palette::Backdrop;
    look.rootSuffix = "Back";
    look.panel = {ResultArt::Panel(), ResultArt::Palette::Panel, true};
    look.barName = "TitleBar";
    look.barTrim = 28;
    look.barHeight = 84;
    look.barDrop = 14;
    look.barSprite = ResultArt::Pill();
    look.barTint = header;
    look.titleTrim = 80;
    look.titleHeight = 70;
    look.titleLift = 2;
    look.title = ResultText(kTitleSize);
    look.title.color = ResultArt::Palette::Light;
    look.title.bold = true;
    look.title.outline = RimOn::Always;
    return look;
}

Dialog MakeDialog(GameObject& canvas, const std::string& name, Vector2 panelSize, const std::string& titleKey,
                  Vector2 offset, const DialogLook& look) {
    Dialog d;
    d.root = Fill(&canvas, name + look.rootSuffix);
    // Records the name without the suffix, so it is the same whichever look the dialog was built
    // with.
    d.root->AddComponent<DialogName>()->name = name;
    AddImage(d.root, {}, look.backdrop);
    if (look.backPanel) d.backPanel = d.root->AddComponent<PopupWindowBackPanel>();

    d.panel = Node(d.root, look.panelName.empty() ? name : look.panelName, panelSize, offset);
    AddImage(d.panel, look.panel.sprite, look.panel.tint, look.panel.sliced);

    GameObject* bar = Pinned(d.panel, look.barName, {0.5f, 1.0f},
                             {panelSize.x - look.barTrim, look.barHeight}, {0, -look.barDrop});
    // The bar is decoration and lets touches through. Without a sprite no image is added at all,
    // as an Image with none would paint a plain rectangle.
    if (look.barSprite) AddImage(bar, look.barSprite, look.barTint, true)->raycastTarget = false;
    // The title is a child of the bar, so moving the bar takes the title along, but its width is
    // measured from the panel and not from the bar.
    d.title = Label(bar, "Title", {panelSize.x - look.titleTrim, look.titleHeight}, {0, look.titleLift},
                    look.title, titleKey);

    if (look.closeKey) {
        // The positive offset pushes the key 18 out over the panel's corner on both axes, leaving
        // 54 of its 72 units inside.
        d.close.obj = Pinned(d.panel, "CloseButton", {1, 1}, {72, 72}, {18, 18});
        d.close.image = AddImage(d.close.obj, GameArt::Instance().CloseIcon(), Color::White());
        d.close.image->preserveAspect = true;
        d.close.button = d.close.obj->AddComponent<engine::Button>();
        d.close.button->targetGraphic = d.close.image;
        // Escape (the phone's back key) is the close key while the key is shown: its handler sits
        // on top of the screen's for as long as the dialog is open, so the key never reaches a
        // window hidden beneath.
        engine::Ref<engine::Button> close(d.close.button);
        d.close.obj->AddComponent<Quillon::Kestrel::Util::AndroidButtonHandler>()->OnBackButton.Subscribe(
            [close] {
                // Presses the button instead of closing anything itself, so the back key runs
                // whatever the builder binds to the close key later. The lookup covers a button
                // that is gone by then.
                if (engine::Button* b = close.Get()) b->Press();
            });
    }
    // Parts the look leaves out stay null in the result: backPanel without `backPanel`, and the
    // members of `close` without `closeKey`.
    return d;
}

}  // namespace UiKit
