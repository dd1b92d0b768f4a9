#pragma once
// The option dialog: music and sound-effect switches (the mixer's "AudioMusic" and "AudioEffect"
// go to 0 dB or -80 dB), the swipe sensitivity steps, the language list and the cloud-copy
// switch. Every change goes into the game settings, which are stored when the application ends.

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Toggle;
}  // namespace engine
class LanguageWindow;

class OptionWindow : public engine::Component {
  public:
    LanguageWindow* languageWindow_ = nullptr;
    std::vector<engine::Toggle*> touchToggleList_;
    std::vector<float> touchValue_;
    engine::Image* soundFxButtonIcon_ = nullptr;
    engine::Image* musicButtonIcon_ = nullptr;
    engine::Sprite soundFxOn_, soundFxOff_;
    engine::Sprite musicOn_, musicOff_;
    std::vector<engine::GameObject*> showAndroid_;
    std::vector<engine::GameObject*> showISO_;
    engine::Image* iCloudButtonIcon_ = nullptr;
    // The analytics switch: its key's icon, a tick while on and a cross while off.
    engine::Image* analyticsButtonIcon_ = nullptr;
    engine::Sprite analyticsOn_;
    engine::Sprite analyticsOff_;
    engine::Sprite iCloudOn_, iCloudOff_;

    // Shows or hides the dialog with its backdrop; showing also runs Init.
    void WindowShowHide(bool show);
    bool IsActive() const;
    void Init();
    void UpdateButtonImage();
    void ShowHideButtons();

    void OnFlickSensitivityToggleClick(int index);
    void OnMusicButtonClick();
    void OnSoundEffectButtonClick();
    void OnLangueageButtonClick();
    void OnICloudButtonClick();
    void OnAnalyticsButtonClick();
    void UpdateAnalyticsButtonIcon();
    void UpdateICloudButtonIcon();
    void SfxNormalButtonSound();
};
