#include "shell/mainmenu/StartButton.h"

#include "engine/ui/Text.h"
#include "shell/windows/MenuRoots.h"

void StartButton::Init() {
    StartBlink();
}

void StartButton::StartBlink() {
    StopRoutine(blink_);
    blink_ = StartRoutine(SwitchButtonTextColor());
}

engine::Routine StartButton::SwitchButtonTextColor() {
    // Ends with the object: hiding the selection stops it for good, the next opening starts anew.
    for (;;) {
        if (buttonText_) buttonText_->color = buttonTextColorOn_;
        co_await engine::WaitSeconds{1.0f};
        if (buttonText_) buttonText_->color = buttonTextColorOff_;
        co_await engine::WaitSeconds{1.0f};
    }
}

void StartButton::SfxNormalButtonSound() {
    PlayButtonClick();
}
