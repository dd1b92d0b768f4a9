#pragma once
// The pictures of the stage screen's effects, the result windows, the share card and the
// tutorial, painted in code at first use in the menus' style: soft rounded shapes, white where a
// widget's colour tints them, and the rings of the puzzle in their own colours.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace ResultArt {

// The colours these screens share with the menus: a night-blue sky, cream panels, bright keys.
namespace Palette {
constexpr engine::Color SkyTop{0.10f, 0.12f, 0.26f, 1.0f};
constexpr engine::Color SkyBottom{0.20f, 0.12f, 0.32f, 1.0f};
constexpr engine::Color Panel{0.99f, 0.97f, 0.92f, 1.0f};
constexpr engine::Color PanelHeader{0.24f, 0.27f, 0.52f, 1.0f};
constexpr engine::Color PanelInset{0.92f, 0.89f, 0.82f, 1.0f};
constexpr engine::Color Ink{0.16f, 0.17f, 0.30f, 1.0f};
constexpr engine::Color InkSoft{0.40f, 0.41f, 0.52f, 1.0f};
constexpr engine::Color Light{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color Outline{0.05f, 0.06f, 0.16f, 0.55f};
constexpr engine::Color Green{0.30f, 0.76f, 0.42f, 1.0f};
constexpr engine::Color Blue{0.24f, 0.55f, 0.92f, 1.0f};
constexpr engine::Color Red{0.91f, 0.33f, 0.36f, 1.0f};
constexpr engine::Color Orange{0.98f, 0.62f, 0.16f, 1.0f};
constexpr engine::Color Purple{0.58f, 0.38f, 0.86f, 1.0f};
constexpr engine::Color Teal{0.16f, 0.68f, 0.70f, 1.0f};
constexpr engine::Color Grey{0.62f, 0.63f, 0.70f, 1.0f};
constexpr engine::Color Gold{1.0f, 0.80f, 0.20f, 1.0f};
constexpr engine::Color Backdrop{0.02f, 0.03f, 0.10f, 0.66f};
}  // namespace Palette

// The colours of the ten ring types, as the stage draws them.
engine::Color RingColor(int typeId);

// 9-sliced shapes, white; tint them with the widget's colour.
engine::Sprite Panel();     // a dialog's body with a soft shadow
engine::Sprite Inset();     // a sunken well inside a panel
engine::Sprite Button();    // a rounded key with a darker lower lip
engine::Sprite Pill();      // a fully rounded bar
engine::Sprite Gradient();  // the night sky, top to bottom
engine::Sprite Ribbon();    // a banner with folded ends (record marks)

// Plain pictures.
engine::Sprite Circle();  // a white disc
engine::Sprite Glow();    // a soft round glow, white
// The same glow in a colour and faded, both in its pixels: drawn white and unfaded it looks as
// Glow() drawn in `tint`, and the software renderer blends it several times faster.
engine::Sprite TintedGlow(engine::Color tint);
engine::Sprite Burst();     // rays around a centre, white (behind a record)
engine::Sprite Star();      // a five-pointed star, white
engine::Sprite Sparkle();   // a four-pointed glint, white (particles, sparkles)
engine::Sprite Coin();      // a gold coin, in colour
engine::Sprite Trophy();    // a gold cup, in colour
engine::Sprite Pause();     // the pause sign, white
engine::Sprite ListIcon();  // lines of a list, white (the score list key)
engine::Sprite Close();     // a cross, white
engine::Sprite Share();     // the share sign, white
engine::Sprite Home();      // a house, white
engine::Sprite Replay();    // a circular arrow, white
engine::Sprite Hand();      // a pointing hand, in colour (the tutorial's finger)

// The puzzle's pieces in colour, for the tutorial pages and the share card.
engine::Sprite Ring(int typeId);  // a ring seen a little from above

}  // namespace ResultArt
