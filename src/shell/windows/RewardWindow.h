#pragma once
// Announces gold just received: from a rewarded video (already paid when the video paid out) or
// the daily login reward (paid here, on OK, so leaving with the window open keeps it due).

#include <string>

#include "engine/core/Component.h"
#include "shell/RewardHandler.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class GoldButton;

class RewardWindow : public engine::Component {
  public:
    using RewardType = RewardWindowRewardType;

    GoldButton* goldButton_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Image* icon_ = nullptr;
    engine::Text* name_ = nullptr;
    std::string rewardTitleKey_Ads;
    std::string rewardTitleKey_DailyLogin;
    RewardType rewardType_ = RewardType::None;

    void Init(RewardType rt, int value);
    // The receiver the screens register with the game manager: Init, then show.
    void RewardEventHandler(RewardType rt, int value);
    void OnOkButtonClick();
    void WindowShowHide(bool show);
    bool IsActive() const;
    // The receiver as a handler to register.
    RewardHandler Handler();
};
