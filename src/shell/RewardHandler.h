#pragma once
// The receiver of reward notices: the screen that shows the reward window. The rewards in this
// game are always gold.

#include <functional>

// The kinds of reward the reward window announces; the reward window calls it RewardWindow::RewardType.
enum class RewardWindowRewardType { None, Ads, DailyLogin };

using RewardHandler = std::function<void(RewardWindowRewardType rt, int value)>;
