#pragma once
// The windows the stage screen opens, as the front canvas reaches them: continue and game over,
// the item selection, the rating prompt, the reward window, the option and language windows. The
// scene builder connects the real windows; an unconnected link does nothing.

#include <functional>
#include <string>

#include "stage/GameStageManager.h"

struct StageWindowLinks {
    std::function<void(bool show)> continueWindowShowHide;
    std::function<void(int continueCount, int continuePrice, int bestScore, int score, const std::string& elapseTime,
                       int level)>
        continueWindowInit;
    std::function<void(GameStageManager::StateContinue*)> continueWindowSetState;

    std::function<void(bool show)> gameoverWindowShowHide;
    std::function<void(int score, int gainGold, const std::string& elapseTime, int level)> gameoverWindowInit;
    std::function<void(GameStageManager::StateGameOver*)> gameoverWindowSetState;

    std::function<void(bool show)> ratingWindowShowHide;
    std::function<void(bool show)> shopItemGroupShowHide;
    std::function<void()> shopItemGroupInit;
    std::function<void(bool show)> rewardWindowShowHide;
    // Makes the reward window the receiver of reward notifications.
    std::function<void()> registerRewardHandler;
    std::function<void(bool show)> optionWindowShowHide;
    std::function<void(bool show)> languageWindowShowHide;
    // Gives the language window the canvas whose texts it re-translates.
    std::function<void()> languageWindowSetTranslatorManager;
};
