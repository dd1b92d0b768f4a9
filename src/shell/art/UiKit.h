#pragma once
// Builders for the game's widgets in its own look (the glossy buttons, dark glass panels and
// outlined texts of GameArt), so every screen looks like the same game.
//
//   auto* dialog = UiKit::Panel(canvasObj, {600, 520});
//   UiKit::Label(dialog, "Game Over", 56, {560, 80}, {0, 190});
//   auto* ok = UiKit::TextButton(dialog, "OK", GameArt::ButtonColor::Green, {260, 96}, {0, -180});
//   ok->onClick.Subscribe(...);
//
// Sizes and positions are canvas units; positions are from the parent's centre.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/art/GameArt.h"

class UiKit {
public:
    static engine::GameObject* Node(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                                    engine::Vector2 pos = {0, 0});
    // A full-screen dim layer that takes every tap behind a dialog.
    static engine::Image* Backdrop(engine::GameObject* parent);
    static engine::GameObject* Panel(engine::GameObject* parent, engine::Vector2 size, engine::Vector2 pos = {0, 0},
                                     const std::string& name = "Panel");
    static engine::Image* Inset(engine::GameObject* parent, engine::Vector2 size, engine::Vector2 pos = {0, 0});
    static engine::Text* Label(engine::GameObject* parent, const std::string& text, float fontSize, engine::Vector2 size,
                               engine::Vector2 pos = {0, 0}, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                               engine::Color color = engine::Color::White());
    static engine::Button* TextButton(engine::GameObject* parent, const std::string& label, GameArt::ButtonColor color,
                                      engine::Vector2 size, engine::Vector2 pos = {0, 0}, float fontSize = 0);
    static engine::Button* IconButton(engine::GameObject* parent, const engine::Sprite& icon, engine::Vector2 size,
                                      engine::Vector2 pos = {0, 0});
    static engine::Image* Icon(engine::GameObject* parent, const engine::Sprite& sprite, engine::Vector2 size,
                               engine::Vector2 pos = {0, 0});
    // A meter: dark track, tinted fill; vertical ones fill from the bottom.
    static engine::Slider* Meter(engine::GameObject* parent, engine::Vector2 size, engine::Vector2 pos, bool vertical,
                                 engine::Color tint);
};
