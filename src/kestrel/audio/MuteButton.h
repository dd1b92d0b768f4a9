#pragma once
// An on/off button for one of the AudioManager's switches; on means audible.

#include "kestrel/audio/AudioManager.h"
#include "kestrel/ui/ToggleButton.h"

namespace Quillon::Kestrel::Util {

class MuteButton : public ToggleButton {
  public:
    AudioManager::Group group = AudioManager::Group::Music;

    void HandleToggle(bool state);

  protected:
    void Start() override;

  private:
    bool subscribed_ = false;
};

}  // namespace Quillon::Kestrel::Util
