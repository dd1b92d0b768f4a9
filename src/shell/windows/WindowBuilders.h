#pragma once
// Builders of the dialogs, for every scene that shows them (the main menu, the stage screen).
// Each puts its dialog, with the dim backdrop around it, under `canvas` as the canvas's last
// child (drawn over what is already there), wires its keys and returns the window component. The
// dialog starts hidden; its WindowShowHide(true) opens it.
//
//   OptionWindow* option = BuildOptionWindow(*canvas);
//   LanguageWindow* language = BuildLanguageWindow(*canvas);
//   option->languageWindow_ = language;
//   language->uiTranslatorManager_ = myCanvas;   // the canvas whose labels re-translate

#include <functional>

namespace engine {
class GameObject;
}
class GoldButton;
class LanguageWindow;
class OptionWindow;
class QuitWindow;
class RatingWindow;
class RewardWindow;
class ShopItemGroup;

// The option dialog; its language key opens `languageWindow` (also settable later through
// OptionWindow::languageWindow_).
OptionWindow* BuildOptionWindow(engine::GameObject& canvas, LanguageWindow* languageWindow = nullptr);
LanguageWindow* BuildLanguageWindow(engine::GameObject& canvas);
QuitWindow* BuildQuitWindow(engine::GameObject& canvas);
RatingWindow* BuildRatingWindow(engine::GameObject& canvas);
// The reward dialog; OK counts `goldButton` (may be null) up to the new gold.
RewardWindow* BuildRewardWindow(engine::GameObject& canvas, GoldButton* goldButton = nullptr);
// The item selection. Its Ready key pays and stores the chosen items, then runs `onReady` (the
// scene's start of the game).
ShopItemGroup* BuildShopItemGroup(engine::GameObject& canvas, std::function<void()> onReady = {});
