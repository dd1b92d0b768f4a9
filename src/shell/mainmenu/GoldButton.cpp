/*
 * Shows the player's gold and animates its changes; goldValue_ is the amount on display, which
 * trails the real one until a count ends.
 */
#include "shell/mainmenu/GoldButton.h"

#include "engine/ui/Text.h"
#include "progress/Player.h"
#include "shell/GameManager.h"
#include "shell/windows/MenuRoots.h"

int GoldButton::PlayerGold() const {
    return Roots().player ? Roots().player->Gold() : 0;
}

void GoldButton::Start() {
    SetGold(PlayerGold());
}

void GoldButton::OnEnable() {
    SetGold(PlayerGold());
}

void GoldButton::SetGold(int value) {
    goldValue_ = value;
    Show(value);
}

void GoldButton::Show(int value) {
    if (txtGold_) txtGold_->text = GameManager::ConvIntToCommaString(value);
}

// Stops a running count first, as two at once would both add to goldValue_.
void GoldButton::UpdateGold() {
    StopRoutine(countUp_);
    countUp_ = StartRoutine(FxGoldUpdate());
}

engine::Routine GoldButton::FxGoldUpdate() {
    // Truncated toward zero: a difference under ten stands still, then jumps at the end.
    const int step = (PlayerGold() - goldValue_) / 10;
    for (int i = 0; i < kCountSteps; ++i) {
        goldValue_ += step;
        Show(goldValue_);
        co_await engine::WaitSeconds{kStep_sec};
    }
    SetGold(PlayerGold());
}

void GoldButton::SfxNormalButtonSound() {
    PlayButtonClick();
}
