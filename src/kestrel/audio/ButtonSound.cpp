/*
 * Subscribes to the button on its own object at start and passes each click to the AudioManager.
 */
#include "kestrel/audio/ButtonSound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "kestrel/audio/AudioManager.h"

namespace Quillon::Kestrel::Util {

void ButtonSound::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    // A click that arrives after this component is gone finds null here.
    engine::Ref<ButtonSound> self(this);
    button->onClick.Subscribe([self] {
        if (ButtonSound* s = self.Get()) s->PlaySound();
    });
}

void ButtonSound::PlaySound() {
    if (AudioManager* m = AudioManager::Instance()) m->PlayUISound(audioClip, volume);
}

}  // namespace Quillon::Kestrel::Util
