/*
 * Shows a reward with title, amount and icon, and settles it on OK. RewardEventHandler fills the
 * window through Init and then shows it; Init also remembers the reward type, which
 * OnOkButtonClick needs to decide whether gold is still to be paid.
 */
#include "shell/windows/RewardWindow.h"

#include "data/UiTranslator.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/Player.h"
#include "shell/GameManager.h"
#include "shell/mainmenu/GoldButton.h"
#include "shell/windows/Frame.h"
#include "shell/windows/MenuRoots.h"

void RewardWindow::Init(RewardType rt, int value) {
    rewardType_ = rt;
    int amount = value;
    switch (rt) {
        case RewardType::DailyLogin:
            if (title_) title_->text = UiTranslator::GetString(rewardTitleKey_DailyLogin, 0);
            // The window works the amount out itself; the caller may pass anything.
            if (Roots().player) amount = Roots().player->dailyRewardManager_.CalcReward();
            break;
        case RewardType::Ads:
            if (title_) title_->text = UiTranslator::GetString(rewardTitleKey_Ads, 0);
            break;
        default:
            // Other types get no title but still show the passed amount and its icon.
            if (title_) title_->text.clear();
            break;
    }
    if (name_) name_->text = GameManager::ConvIntToCommaString(amount);
    if (icon_) icon_->sprite = GoldIconOf(amount);
}

void RewardWindow::RewardEventHandler(RewardType rt, int value) {
    Init(rt, value);
    WindowShowHide(true);
}

void RewardWindow::OnOkButtonClick() {
    if (rewardType_ == RewardType::DailyLogin) {
        // Paid before the gold display is refreshed, so the display can take in the new gold.
        if (Player* player = Roots().player) player->AddGold(player->dailyRewardManager_.GetReward(), true);
    }
    // A video's gold was added when the video paid out: only the display catches up.
    if (goldButton_) goldButton_->UpdateGold();
    WindowShowHide(false);
}

void RewardWindow::WindowShowHide(bool show) {
    ShowFrame(*this, show);
}

bool RewardWindow::IsActive() const {
    return FrameShown(*this);
}

RewardHandler RewardWindow::Handler() {
    // The handler may outlive the window, so it holds a watched reference and does nothing once
    // the window is gone.
    engine::Ref<RewardWindow> self(this);
    return [self](RewardType rt, int value) {
        if (RewardWindow* w = self.Get()) w->RewardEventHandler(rt, value);
    };
}
