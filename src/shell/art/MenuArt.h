#pragma once
// The pictures of the menus and dialogs, painted in code at first use: rounded panels and buttons
// (9-sliced, white so a widget's colour tints them), round icon buttons, the icons themselves
// (white, tinted by the widget), and the gold pictures. One palette keeps every screen alike.

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace MenuArt {

// The palette: a deep night-blue backdrop, cream panels, and one bright colour per kind of button.
namespace Palette {
constexpr engine::Color BackgroundTop{0.10f, 0.12f, 0.26f, 1.0f};
constexpr engine::Color BackgroundBottom{0.20f, 0.12f, 0.32f, 1.0f};
constexpr engine::Color Panel{0.99f, 0.97f, 0.92f, 1.0f};
constexpr engine::Color PanelHeader{0.24f, 0.27f, 0.52f, 1.0f};
constexpr engine::Color PanelInset{0.92f, 0.89f, 0.82f, 1.0f};
constexpr engine::Color Ink{0.16f, 0.17f, 0.30f, 1.0f};       // text on a panel
constexpr engine::Color InkSoft{0.40f, 0.41f, 0.52f, 1.0f};   // secondary text on a panel
constexpr engine::Color Light{1.0f, 1.0f, 1.0f, 1.0f};        // text on a coloured button
constexpr engine::Color Outline{0.05f, 0.06f, 0.16f, 0.55f};  // outline of light text
constexpr engine::Color Green{0.30f, 0.76f, 0.42f, 1.0f};
constexpr engine::Color Blue{0.24f, 0.55f, 0.92f, 1.0f};
constexpr engine::Color Red{0.91f, 0.33f, 0.36f, 1.0f};
constexpr engine::Color Orange{0.98f, 0.62f, 0.16f, 1.0f};
constexpr engine::Color Purple{0.58f, 0.38f, 0.86f, 1.0f};
constexpr engine::Color Teal{0.16f, 0.68f, 0.70f, 1.0f};
constexpr engine::Color Grey{0.62f, 0.63f, 0.70f, 1.0f};
constexpr engine::Color Gold{1.0f, 0.80f, 0.20f, 1.0f};
constexpr engine::Color Backdrop{0.02f, 0.03f, 0.10f, 0.66f};
constexpr engine::Color Disabled{0.55f, 0.56f, 0.62f, 0.55f};
}  // namespace Palette

// 9-sliced shapes, white with shading; tint them with the widget's colour.
engine::Sprite Panel();          // a dialog's body: rounded, with a soft drop shadow
engine::Sprite PanelInset();     // a sunken well inside a panel (lists, descriptions)
engine::Sprite Button();         // a rounded key with a darker lower lip
engine::Sprite Pill();           // a fully rounded bar (gold display, labels)
engine::Sprite RoundButton();    // a circle key with a lower lip (icon buttons)
engine::Sprite Circle();         // a plain disc
engine::Sprite Gradient();       // the screen backdrop, top to bottom of the palette
engine::Sprite Ring(engine::Color c);  // a decorative ring of the puzzle

// Icons, white on transparent, 128 pixels square.
enum class Icon {
    Gear, Help, Speaker, SpeakerOff, Music, MusicOff, CloudUp, CloudDown, CloudOn, CloudOff,
    Trophy, Medal, Star, MoreGames, Exit, Globe, Check, Close, Play, Crown, Hourglass,
};
engine::Sprite IconSprite(Icon icon);

// Gold, in colour: one coin, and the four piles of growing size the reward window shows.
engine::Sprite Coin();
engine::Sprite GoldPile(int size);  // 0 to 3
// A picture for an item id in the same style (a fallback set for screens and tests).
engine::Sprite ItemIcon(int itemId);

}  // namespace MenuArt
