#pragma once
// The shared dialogs on the stage screen: the item selection for a new game (its Ready starts it
// through the front canvas), the option and language windows, the rating prompt and the reward
// window, built on the front canvas's object and linked into its StageWindowLinks. Continue and
// game over belong to the stage screen itself and stay unlinked here.

namespace engine {
class GameObject;
}
class GameStageUiCanvas;
class GoldButton;
class LanguageWindow;
class OptionWindow;
class RatingWindow;
class RewardWindow;
class ShopItemGroup;

struct StageDialogs {
    ShopItemGroup* shopItemGroup = nullptr;
    OptionWindow* optionWindow = nullptr;
    LanguageWindow* languageWindow = nullptr;
    RatingWindow* ratingWindow = nullptr;
    RewardWindow* rewardWindow = nullptr;
};

// `gold` (may be null) is the display the reward window counts up after OK.
StageDialogs BuildStageDialogs(engine::GameObject& canvas, GameStageUiCanvas& ui, GoldButton* gold = nullptr);
