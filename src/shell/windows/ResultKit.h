#pragma once
// The widget pieces the stage's windows, the share card and the tutorial are built from, in the
// menus' look: rectangles, pictures, labels (translated by key and shrunk to fit), rounded keys and
// the frame of a dialog (dim backdrop, cream panel, title bar).
//
// Positions and sizes are canvas units of the 720 x 1280 portrait canvas; a node is centred on its
// parent unless anchors say otherwise.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/art/ResultArt.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace ResultKit {

constexpr float kTitleSize = 44.0f;
constexpr float kButtonTextSize = 34.0f;
constexpr float kBodySize = 30.0f;
constexpr float kSmallSize = 24.0f;

engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                         engine::Vector2 pos = {0, 0});
// A node pinned to one point of its parent (anchor and pivot both at `anchor`, 0..1).
engine::GameObject* Pinned(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                           engine::Vector2 size, engine::Vector2 offset);
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name);

engine::Image* AddImage(engine::GameObject* o, const engine::Sprite& sprite, engine::Color color, bool sliced = false);
engine::Image* Picture(engine::GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                       engine::Vector2 size, engine::Vector2 pos, engine::Color color = engine::Color::White(),
                       bool sliced = false);

struct LabelStyle {
    float fontSize = kBodySize;
    engine::Color color = ResultArt::Palette::Ink;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool bold = false;
    bool outline = false;  // light text on colour gets a dark rim
    bool wrap = false;
};
// A text label that shrinks its font to stay inside its rectangle; with a key it carries a
// UiTranslator and shows the key's text in the current language.
engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector2 pos,
                    const LabelStyle& style, const std::string& key = {});

struct Key {
    engine::GameObject* obj = nullptr;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Text* caption = nullptr;
    engine::Image* icon = nullptr;
};
// A rounded coloured key with a translated caption and an optional white icon on its left.
Key TextButton(engine::GameObject* parent, const std::string& name, engine::Vector2 size, engine::Vector2 pos,
               engine::Color color, const std::string& key, const engine::Sprite& icon = {},
               float fontSize = kButtonTextSize);
// A round coloured key with a white icon.
Key IconButton(engine::GameObject* parent, const std::string& name, float diameter, engine::Vector2 pos,
               engine::Color color, const engine::Sprite& icon);
// Makes a key run `action` after the shared button click.
void OnClick(const Key& key, std::function<void()> action);

struct Dialog {
    engine::GameObject* root = nullptr;   // the backdrop: shown and hidden with the dialog
    engine::GameObject* panel = nullptr;  // the dialog's body
    engine::Text* title = nullptr;
};
// A dialog under `canvas`: a dim backdrop over the whole screen that takes every touch, a cream
// panel of `panelSize` (moved by `offset`) and a title bar with `titleKey`.
Dialog MakeDialog(engine::GameObject& canvas, const std::string& name, engine::Vector2 panelSize,
                  const std::string& titleKey, engine::Vector2 offset = {0, 0}, engine::Color header =
                      ResultArt::Palette::PanelHeader);

}  // namespace ResultKit
