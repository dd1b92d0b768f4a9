#pragma once
// The main menu: the best score of each difficulty with a mark on the overall best, the gold, and
// the keys that start a game (through the item selection), open the options, replay the tutorial
// and, with the back key, the quit dialog. Opens the daily reward by itself when one is due.
//
// Keeps nothing between visits: every load of the menu scene rebuilds it from the records.

#include <vector>

#include "data/IUiTranslatorManager.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
class GoldButton;
class LanguageWindow;
class OptionWindow;
class QuitWindow;
class RewardWindow;
class ScoreButton;
class ShopItemGroup;
class UiTranslator;

class MainMenuCanvas : public engine::Component, public IUiTranslatorManager {
  public:
    // Local vertical coordinate that marks a key as placed off the menu (no best mark beside it).
    static constexpr float kHiddenButtonY = 10000.0f;
    static constexpr float kBestMarkOffsetY = 4.0f;

    GoldButton* goldButton_ = nullptr;
    ScoreButton* scoreEasy_ = nullptr;
    ScoreButton* scoreNormal_ = nullptr;
    ScoreButton* scoreHard_ = nullptr;
    engine::GameObject* bestScoreMark_ = nullptr;
    ShopItemGroup* shopItemGroup_ = nullptr;
    OptionWindow* optionWindow_ = nullptr;
    LanguageWindow* languageWindow_ = nullptr;
    RewardWindow* rewardWindow_ = nullptr;
    QuitWindow* quitWindow_ = nullptr;

    void OnEasyButtonClick();
    void OnNormalButtonClick();
    void OnHardButtonClick();
    // Today's daily board (the first game of the day counts, later ones are practice).
    void OnDailyButtonClick();
    void OnNewGameButtonClick();
    void OnReadyButtonClick();
    void OhHelpButtonClick();
    void OnOptionButtonClick();
    void OnAddGoldButtonClick();
    void OnClearDataButtonClick();
    void OnBackButtonPress();
    void PlayNormalButtonSound();
    std::vector<UiTranslator*> GetAllUiTranslator() override;

    void SetBestScoreMark();
    // The back key (bound through the SDK's back-key handler) as the player expects it: it closes
    // the dialog on top first; with none open it opens or closes the quit dialog.
    void OnBackKey();

  protected:
    void Start() override;
};
