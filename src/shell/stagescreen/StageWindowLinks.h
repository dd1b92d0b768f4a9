#pragma once
// The windows the stage screen opens, as the front canvas reaches them: continue and game over,
// the item selection, the rating prompt, the reward window, the option and language windows. The
// scene builder implements it with the real windows (StageScreenLook.cpp).

#include <string>

#include "stage/GameStageManager.h"

class StageWindowLinks {
  public:
    virtual ~StageWindowLinks() = default;

    virtual void ContinueWindowShowHide(bool show) = 0;
    virtual void ContinueWindowInit(int continueCount, int continuePrice, int bestScore, int score,
                                    const std::string& elapseTime, int level) = 0;
    virtual void ContinueWindowSetState(BaseState* state) = 0;

    virtual void GameoverWindowShowHide(bool show) = 0;
    virtual void GameoverWindowInit(int score, int gainGold, const std::string& elapseTime, int level) = 0;
    virtual void GameoverWindowSetState(BaseState* state) = 0;

    virtual void RatingWindowShowHide(bool show) = 0;
    virtual void ShopItemGroupShowHide(bool show) = 0;
    virtual void ShopItemGroupInit() = 0;
    virtual void RewardWindowShowHide(bool show) = 0;
    // Makes the reward window the receiver of reward notifications.
    virtual void RegisterRewardHandler() = 0;
    virtual void OptionWindowShowHide(bool show) = 0;
    virtual void LanguageWindowShowHide(bool show) = 0;
    // Gives the language window the canvas whose texts it re-translates.
    virtual void LanguageWindowSetTranslatorManager() = 0;
};
