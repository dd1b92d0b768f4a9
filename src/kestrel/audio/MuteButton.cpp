/*
 * Shows and flips one mute switch, with the button's state the inverse of muted.
 */
#include "kestrel/audio/MuteButton.h"

namespace Quillon::Kestrel::Util {

void MuteButton::Start() {
    ToggleButton::Start();
    if (AudioManager* m = AudioManager::Instance()) state = !m->GetMute(group);
    ApplySprite();
    // Guards against a second handler should Start run again.
    if (!subscribed_) {
        subscribed_ = true;
        OnToggle.Subscribe([this](bool s) { HandleToggle(s); });
    }
}

void MuteButton::HandleToggle(bool s) {
    if (AudioManager* m = AudioManager::Instance()) m->SetMute(group, !s);
}

}  // namespace Quillon::Kestrel::Util
