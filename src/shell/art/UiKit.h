#pragma once
// The one widget kit of the game's screens: the main menu and its windows, the stage's windows,
// the share card, the tutorial and the stage itself are built from these nodes, pictures, labels,
// keys, grids and dialogs, so every screen is made the same way.
//
//   UiKit::Dialog d = UiKit::MakeDialog(canvas, "QuitWindow", {600, 500}, "quit.title", {},
//   UiKit::MenuDialog()); UiKit::Label(d.panel, "Message", {520, 130}, {0, 50}, UiKit::MenuText(32),
//   "quit.message"); UiKit::Key quit = UiKit::TextButton(d.panel, "QuitButton", {264, 104}, {-138, -140},
//                                       UiKit::MenuKey(Palette::Red, 34), "quit.quit");
//   UiKit::OnClick(quit, [] { ... });
//
// The menus, the result screens and the stage each have their own look (rims of their texts,
// faces and layouts of their keys, frames of their dialogs): the looks are plain values passed to
// the builders, named after the screens that use them.
//
// Sizes and positions are canvas units of the 720 x 1280 portrait canvas; a node is centred on its
// parent unless anchors say otherwise.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/art/GameArt.h"
#include "shell/art/MenuArt.h"
#include "shell/art/ResultArt.h"

namespace engine {
class RectTransform;
class Toggle;
}  // namespace engine
class PopupWindowBackPanel;
class UiTranslator;

namespace UiKit {

// Text sizes of the screens.
constexpr float kTitleSize = 44.0f;
constexpr float kButtonTextSize = 36.0f;        // captions of the menus' keys
constexpr float kResultButtonTextSize = 34.0f;  // captions of the result screens' keys
constexpr float kBodySize = 30.0f;
constexpr float kSmallSize = 24.0f;

// ---- Nodes and pictures -------------------------------------------------------------------------

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                         engine::Vector2 pos = {0, 0});
// A node pinned to one point of its parent (anchor and pivot both at `anchor`, 0..1).
engine::GameObject* Pinned(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 size, engine::Vector2 offset);
// A node filling its parent.
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name);
engine::RectTransform* RectOf(engine::GameObject* o);

engine::Image* AddImage(engine::GameObject* o, const engine::Sprite& sprite, engine::Color color,
                        bool sliced = false);
// A picture that takes no touches; a plain one keeps its shape, a sliced one stretches.
engine::Image* Picture(engine::GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                       engine::Vector2 size, engine::Vector2 pos,
                       engine::Color color = engine::Color::White(), bool sliced = false);
// A picture named after its sprite ("Icon" when the sprite has no name).
engine::Image* Icon(engine::GameObject* parent, const engine::Sprite& sprite, engine::Vector2 size,
                    engine::Vector2 pos = {0, 0});

// A full-screen dim layer that takes every tap behind a dialog.
engine::Image* Backdrop(engine::GameObject* parent);
// The game's glass panel and the sunken well inside one, sliced.
engine::GameObject* Panel(engine::GameObject* parent, engine::Vector2 size, engine::Vector2 pos = {0, 0},
                          const std::string& name = "Panel");
engine::Image* Inset(engine::GameObject* parent, engine::Vector2 size, engine::Vector2 pos = {0, 0});

// A meter: dark track, tinted fill; vertical ones fill from the bottom.
engine::Slider* Meter(engine::GameObject* parent, engine::Vector2 size, engine::Vector2 pos, bool vertical,
                      engine::Color tint);

// ---- Labels -------------------------------------------------------------------------------------

// The dark rim and drop shadow around a label's letters. Each is at least its fixed width or its
// share of the font size, whichever is larger; a rim (or shadow) of no width is not drawn.
struct Rim {
    float width = 0.0f;
    float widthPerSize = 0.0f;
    engine::Color color{0, 0, 0, 1};
    float drop = 0.0f;
    float dropPerSize = 0.0f;
    engine::Color shadowColor{0, 0, 0, 0.5f};
};
// The stage's texts: a soft rim and a shadow that grow with the size.
constexpr Rim kStageRim{1.5f, 0.06f, {0.03f, 0.03f, 0.12f, 0.75f}, 1.5f, 0.06f, {0, 0, 0, 0.45f}};
// The menus' light texts: the stage's rim with a slightly shorter, lighter shadow.
constexpr Rim kMenuRim{1.5f, 0.06f, {0.03f, 0.03f, 0.12f, 0.75f}, 1.5f, 0.05f, {0, 0, 0, 0.4f}};
// The result screens' texts on colour: a thin fixed rim, no shadow.
constexpr Rim kResultRim{2.5f, 0.0f, ResultArt::Palette::Outline, 0.0f, 0.0f, {0, 0, 0, 0.5f}};
// The glossy keys' captions of the art preview: a faint black rim, no shadow.
constexpr Rim kGlossyKeyRim{2.0f, 0.0f, {0.0f, 0.0f, 0.0f, 0.35f}, 0.0f, 0.0f, {0, 0, 0, 0.5f}};

// When a label gets its rim.
enum class RimOn {
    Never,
    Light,  // only light text (the menus' glass panels: light text always reads better rimmed)
    Always,
};

struct LabelStyle {
    float fontSize = kBodySize;
    engine::Color color = MenuArt::Palette::Ink;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool bold = false;
    RimOn outline = RimOn::Light;
    bool wrap = false;
    Rim rim = kMenuRim;
    float shrinkTo = 16.0f;  // the smallest size the label shrinks to so its text fits; 0: never shrinks
};
// The menus' text: light ink on glass, rimmed when light, shrinking down to 16.
LabelStyle MenuText(float fontSize = kBodySize);
// The result screens' text: dark ink on cream, rimmed only when asked, shrinking down to 14.
LabelStyle ResultText(float fontSize = kBodySize);
// The stage's text: bold, always rimmed, wrapping, never shrinking.
LabelStyle StageText(float fontSize, engine::TextAnchor align, engine::Color color);

// A text label; with a key it carries a UiTranslator and shows the key's text.
engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                    engine::Vector2 pos, const LabelStyle& style, const std::string& key = {});
// A stage label showing `text` (StageText), named "Label".
engine::Text* Label(engine::GameObject* parent, const std::string& text, float fontSize, engine::Vector2 size,
                    engine::Vector2 pos = {0, 0}, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    engine::Color color = engine::Color::White());
// Adds a translator with `key` to a label's object and translates it now.
UiTranslator* Translate(engine::Text* label, const std::string& key);
// Keeps a label's colour on `on` while the toggle is on, `off` otherwise.
void FollowToggle(engine::Toggle* toggle, engine::Text* label, engine::Color on, engine::Color off);

// ---- Keys ---------------------------------------------------------------------------------------

struct Key {
    engine::GameObject* obj = nullptr;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Text* caption = nullptr;  // null for icon keys without a caption
    engine::Image* icon = nullptr;    // null for keys without an icon
};

// What a key's body is painted with.
struct KeyFace {
    engine::Sprite sprite;
    engine::Color tint = engine::Color::White();
    bool sliced = false;
    bool keepAspect = false;
};

// A captioned key: its face, its caption, and where the caption and the optional icon on its left
// sit. The caption spans the key less `padLeft` and `padRight`, `padY` less tall, `lift` above the
// middle; with an icon its left edge moves to `iconGap` plus the icon's size and then `shift`
// along. The icon is the key's height times `iconShare` less `iconTrim`, at most `iconMax`, with
// its left edge `iconLeft` in from the key's, `iconLift` above the middle.
struct KeyLook {
    KeyFace face;
    LabelStyle caption;
    float padLeft = 0, padRight = 0, padY = 0, lift = 0;
    float iconShare = 1, iconTrim = 0, iconMax = 0, iconLeft = 0, iconLift = 0, iconGap = 0, shift = 0;
};
// The menus' key: the game's own glossy key where it paints the colour, a tinted key otherwise.
KeyLook MenuKey(engine::Color color, float fontSize = kButtonTextSize);
// The result screens' key: a tinted rounded key.
KeyLook ResultKey(engine::Color color, float fontSize = kResultButtonTextSize);
// The art preview's glossy key of one of the game's button colours.
KeyLook GlossyKey(GameArt::ButtonColor color, float fontSize);

// A key with a caption (translated when `key` is given, else empty) and an optional icon.
Key TextButton(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector2 pos,
               const KeyLook& look, const std::string& key, const engine::Sprite& icon = {});
// A glossy key showing `label` (GlossyKey), named after it.
engine::Button* TextButton(engine::GameObject* parent, const std::string& label, GameArt::ButtonColor color,
                           engine::Vector2 size, engine::Vector2 pos = {0, 0}, float fontSize = 0);
// A key of `face` with an optional picture on it, `iconShare` of the key's width, `iconLift` of its
// width above the middle.
Key IconButton(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector2 pos,
               const KeyFace& face, const engine::Sprite& icon = {}, float iconShare = 0.5f,
               float iconLift = 0.0f);
// A key that is the picture `icon` itself, named after it.
engine::Button* IconButton(engine::GameObject* parent, const engine::Sprite& icon, engine::Vector2 size,
                           engine::Vector2 pos = {0, 0});
// The menus' round key with a white icon.
Key MenuIconButton(engine::GameObject* parent, const std::string& name, float diameter, engine::Vector2 pos,
                   engine::Color color, MenuArt::Icon icon);
// The result screens' disc key with a white icon.
Key ResultIconButton(engine::GameObject* parent, const std::string& name, float diameter, engine::Vector2 pos,
                     engine::Color color, const engine::Sprite& icon);

// Makes a key run `action` after the shared button click.
void OnClick(const Key& key, std::function<void()> action);

// ---- Grids and dialogs --------------------------------------------------------------------------

// Lays `o`'s children out in rows of `columns` cells.
void Grid(engine::GameObject* o, engine::Vector2 cell, engine::Vector2 spacing, int columns);
// A well of `size` that scrolls a grid; returns the grid's content object (its cells go in it),
// `contentHeight` tall and starting `top` below the well's top edge.
engine::GameObject* ScrolledGrid(engine::GameObject* parent, engine::Vector2 size, engine::Vector2 pos,
                                 float contentHeight, float top, engine::Vector2 cell,
                                 engine::Vector2 spacing, int columns, const KeyFace& well);

// A dialog's frame: the dim backdrop, the panel, the optional bar behind the title, the title and
// the optional close key standing out over the panel's top right corner.
struct DialogLook {
    engine::Color backdrop;
    bool backPanel = false;  // the backdrop reports its taps to a PopupWindowBackPanel
    std::string rootSuffix;  // the backdrop is the dialog's name with this added...
    std::string panelName;   // ...and the panel is called this (the dialog's name when empty)
    KeyFace panel;
    std::string barName;  // the node pinned to the panel's top that holds the title
    float barTrim = 0;    // the bar is the panel's width less barTrim, barHeight tall,
    float barHeight = 0;
    float barDrop = 0;         // its top barDrop below the panel's
    engine::Sprite barSprite;  // painted behind the title when set, tinted barTint
    engine::Color barTint = engine::Color::White();
    float titleTrim = 0;  // the title is the panel's width less titleTrim, titleHeight tall,
    float titleHeight = 0;
    float titleLift = 0;  // titleLift above the bar's middle
    LabelStyle title;
    bool closeKey = false;
};
// The menus' dialog: the glass panel, a gold title and the round close key.
DialogLook MenuDialog();
// The result screens' dialog: a cream panel with the title on a coloured bar.
DialogLook ResultDialog(engine::Color header = ResultArt::Palette::PanelHeader);

struct Dialog {
    engine::GameObject* root = nullptr;  // the backdrop: shown and hidden with the dialog
    PopupWindowBackPanel* backPanel = nullptr;
    engine::GameObject* panel = nullptr;  // the dialog's body, where the window component sits
    engine::Text* title = nullptr;
    Key close;  // the close key, when the look has one
};
// A dialog under `canvas`: a backdrop over the whole screen, a panel of `panelSize` centred on it
// (moved by `offset`) and a title with `titleKey`. Nothing is wired: the builder binds the
// backdrop's action and the close key to its window.
Dialog MakeDialog(engine::GameObject& canvas, const std::string& name, engine::Vector2 panelSize,
                  const std::string& titleKey, engine::Vector2 offset, const DialogLook& look);

}  // namespace UiKit
