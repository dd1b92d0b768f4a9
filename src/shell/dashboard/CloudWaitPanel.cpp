/*
 * Switches a panel between a timer and a message window; showing it starts again from the timer,
 * and ShowWaitWindow swaps in the message.
 */
#include "shell/dashboard/CloudWaitPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void CloudWaitPanel::WindowShowHide(bool show) {
    gameObject().SetActive(show);
    if (show) Init();
}

void CloudWaitPanel::Init() {
    if (waitTimer_) waitTimer_->SetActive(true);
    if (waitWindow_) waitWindow_->SetActive(false);
}

void CloudWaitPanel::ShowWaitWindow(bool save) {
    if (waitTimer_) waitTimer_->SetActive(false);
    if (waitWindow_) waitWindow_->SetActive(true);
    // One flag drives both texts in opposite ways, so they are never switched on together.
    if (save_) save_->gameObject().SetActive(save);
    if (load_) load_->gameObject().SetActive(!save);
}
