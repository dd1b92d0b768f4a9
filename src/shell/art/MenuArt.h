#pragma once
// The pictures of the menus and dialogs. The shared look (the dark glass panels, the glossy keys,
// coins, gold piles, item icons, the starry backdrop) is the game's own art (GameArt); painted
// here are what only the menus need: tintable keys and pills, round icon keys and their white
// icons (tinted by the widget). One palette keeps every screen alike.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace MenuArt {

// The palette: a deep night-blue backdrop, cream panels, and one bright colour per kind of button.
// The palette: the night-blue of the stage, glass panels, gold titles and one bright colour per
// kind of key.
namespace Palette {
constexpr engine::Color BackgroundTop{0.04f, 0.05f, 0.13f, 1.0f};
constexpr engine::Color Panel{1.0f, 1.0f, 1.0f, 1.0f};  // the glass panel as painted
constexpr engine::Color PanelInset{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color PanelHeader{0.55f, 0.66f, 0.95f, 1.0f};
constexpr engine::Color Title{1.0f, 0.84f, 0.30f, 1.0f};      // dialog titles, as the game-over title
constexpr engine::Color Ink{0.93f, 0.95f, 1.0f, 1.0f};        // text on a panel
constexpr engine::Color InkSoft{0.66f, 0.73f, 0.93f, 1.0f};   // secondary text on a panel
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
constexpr engine::Color Backdrop{0.02f, 0.03f, 0.08f, 0.72f};
constexpr engine::Color Disabled{0.55f, 0.56f, 0.62f, 0.55f};
}  // namespace Palette

// 9-sliced shapes, white with shading; tint them with the widget's colour.
engine::Sprite Panel();       // a dialog's body (the game's glass panel)
engine::Sprite PanelInset();  // a sunken well inside a panel (lists, cells, descriptions)
// 9-sliced shapes, white with shading; tint them with the widget's colour.
engine::Sprite Button();               // a rounded key with a darker lower lip
engine::Sprite Pill();                 // a fully rounded bar (gold display, labels)
engine::Sprite RoundButton();          // a circle key with a lower lip (icon buttons)
engine::Sprite Circle();               // a plain disc
engine::Sprite Gradient();             // the screen backdrop (the game's starry night)
engine::Sprite Ring(engine::Color c);  // a decorative ring of the puzzle

// Icons, white on transparent, 128 pixels square.
enum class Icon {
    Gear,
    Help,
    Speaker,
    SpeakerOff,
    Music,
    MusicOff,
    CloudUp,
    CloudDown,
    CloudOn,
    CloudOff,
    Trophy,
    Medal,
    Star,
    MoreGames,
    Exit,
    Globe,
    Check,
    Close,
    Play,
    Crown,
    Hourglass,
};
engine::Sprite IconSprite(Icon icon);

// Paints the main menu's keys, icons and rings ahead, side by side on the machine's cores (a first
// start of a build would otherwise paint them one by one while it builds the menu).
void PaintAhead();
// The same a picture a step (a page's first start runs them between frames, ahead of the game).
std::vector<std::function<void()>> CacheAhead();

// The game's gold pictures and item icons: one coin, the four piles of growing size the reward
// window shows, and the icon of an item id (the error picture for an unknown id).
engine::Sprite Coin();
engine::Sprite GoldPile(int size);  // 0 to 3
engine::Sprite ItemIcon(int itemId);
// A glossy key of the game's own for the palette colours it paints (green, blue, orange, red,
// grey, gold); an empty sprite for any other colour.
engine::Sprite GameButton(engine::Color color);

}  // namespace MenuArt
