#pragma once
// The building blocks every menu and dialog is made of, so the screens share one look: nodes with
// a rectangle, pictures, labels (translated by key, shrunk to fit), coloured keys, round icon keys
// and the frame of a dialog (dim backdrop, panel, title bar, close key).
//
// Positions and sizes are canvas units of the 720 x 1280 portrait canvas; a node is centred on its
// parent unless anchors say otherwise.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/art/MenuArt.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Toggle;
}  // namespace engine
class UiTranslator;
class PopupWindowBackPanel;

namespace MenuKit {

// Text sizes of the screens.
constexpr float kTitleSize = 44.0f;
constexpr float kButtonTextSize = 36.0f;
constexpr float kBodySize = 30.0f;
constexpr float kSmallSize = 24.0f;

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                         engine::Vector2 pos = {0, 0});
// A node pinned to one point of its parent (anchor and pivot both at `anchor`, 0..1).
engine::GameObject* Pinned(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 size, engine::Vector2 offset);
// A node filling its parent.
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name);
engine::RectTransform* RectOf(engine::GameObject* o);

engine::Image* AddImage(engine::GameObject* o, const engine::Sprite& sprite, engine::Color color, bool sliced = false);
engine::GameObject* Picture(engine::GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                            engine::Vector2 size, engine::Vector2 pos, engine::Color color = engine::Color::White());

struct LabelStyle {
    float fontSize = kBodySize;
    engine::Color color = MenuArt::Palette::Ink;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool bold = false;
    bool outline = false;  // light text on colour gets a dark rim
    bool wrap = false;
};
// A text label; with a key it carries a UiTranslator and shows the key's text.
engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector2 pos,
                    const LabelStyle& style, const std::string& key = {});
// Adds a translator with `key` to a label's object and translates it now.
UiTranslator* Translate(engine::Text* label, const std::string& key);

struct Key {
    engine::GameObject* obj = nullptr;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Text* caption = nullptr;  // null for icon keys without a caption
    engine::Image* icon = nullptr;    // null for keys without an icon
};
// A rounded coloured key with a caption (translated when `key` is given) and an optional icon on
// its left.
Key TextButton(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector2 pos,
               engine::Color color, const std::string& key, float fontSize = kButtonTextSize);
Key TextButton(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector2 pos,
               engine::Color color, const std::string& key, MenuArt::Icon icon, float fontSize = kButtonTextSize);
// A round coloured key with a white icon.
Key IconButton(engine::GameObject* parent, const std::string& name, float diameter, engine::Vector2 pos,
               engine::Color color, MenuArt::Icon icon);

struct Dialog {
    engine::GameObject* root = nullptr;   // the backdrop: shown and hidden with the dialog
    PopupWindowBackPanel* backPanel = nullptr;
    engine::GameObject* panel = nullptr;  // the dialog's body, where the window component sits
    engine::Text* title = nullptr;
    Key close;                            // the close key at the panel's top right corner
};
// A dialog under `canvas`: a dim backdrop over the whole screen, a cream panel of `panelSize`
// centred on it (moved by `offset`), a title bar with `titleKey`, and a close key. Nothing is wired:
// the builder binds the backdrop's action and the close key to its window.
Dialog MakeDialog(engine::GameObject& canvas, const std::string& name, engine::Vector2 panelSize,
                  const std::string& titleKey, engine::Vector2 offset = {0, 0});

// Keeps a label's colour on `on` while the toggle is on, `off` otherwise.
void FollowToggle(engine::Toggle* toggle, engine::Text* label, engine::Color on, engine::Color off);

// Makes a key start `action` and play the shared button click.
void OnClick(const Key& key, std::function<void()> action);

}  // namespace MenuKit
