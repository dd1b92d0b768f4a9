/*
 * Mirrors the game settings into the dialog's toggles and icons and writes the player's changes
 * back. Showing the window runs Init, which reads the settings afresh. The switch handlers flip
 * one flag, pass it on where it must take effect at once (mixer, analytics) and redraw the icon
 * from it. With no settings bound, the handlers that change a setting and the icon updates return
 * early.
 */
#include "shell/windows/OptionWindow.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "progress/GameSetting.h"
#include "shell/windows/Frame.h"
#include "shell/windows/LanguageWindow.h"
#include "shell/windows/MenuRoots.h"

void OptionWindow::WindowShowHide(bool show) {
    ShowFrame(*this, show);
    if (show) Init();
}

bool OptionWindow::IsActive() const {
    return FrameShown(*this);
}

void OptionWindow::Init() {
    if (const GameSetting* setting = Roots().gameSetting) {
        // Stops at the end of the shorter list, so a step without a toggle, or a toggle without a
        // step, is ignored.
        for (size_t i = 0; i < touchValue_.size() && i < touchToggleList_.size(); ++i) {
            // Exact match on purpose: a stored value between two steps leaves the toggles alone.
            if (touchValue_[i] == setting->flickSensitivity_) {
                // Set without notifying listeners, so showing the stored step is not taken for a
                // new choice by the player.
                if (touchToggleList_[i]) touchToggleList_[i]->SetIsOnWithoutNotify(true);
                break;
            }
        }
    }
    UpdateButtonImage();
    ShowHideButtons();
    UpdateICloudButtonIcon();
    UpdateAnalyticsButtonIcon();
}

void OptionWindow::UpdateButtonImage() {
    const GameSetting* setting = Roots().gameSetting;
    if (!setting) return;
    if (soundFxButtonIcon_) soundFxButtonIcon_->sprite = setting->soundFx_ ? soundFxOn_ : soundFxOff_;
    if (musicButtonIcon_) musicButtonIcon_->sprite = setting->music_ ? musicOn_ : musicOff_;
}

void OptionWindow::ShowHideButtons() {
    // This build plays the Android role: the iOS-only controls stay hidden.
    for (engine::GameObject* o : showAndroid_) {
        if (o) o->SetActive(true);
    }
    for (engine::GameObject* o : showISO_) {
        if (o) o->SetActive(false);
    }
}

void OptionWindow::OnFlickSensitivityToggleClick(int index) {
    GameSetting* setting = Roots().gameSetting;
    if (!setting || touchValue_.empty()) return;
    // An index outside the steps picks the second step: with three steps, index 5 becomes 1; with
    // a single step it becomes 0.
    if (index < 0 || static_cast<size_t>(index) >= touchValue_.size()) index = touchValue_.size() > 1 ? 1 : 0;
    setting->flickSensitivity_ = touchValue_[static_cast<size_t>(index)];
}

void OptionWindow::OnMusicButtonClick() {
    GameSetting* setting = Roots().gameSetting;
    if (!setting) return;
    // The flag changes first, as the volume and the icon are both read from it; with no mixer the
    // setting and icon still change.
    setting->music_ = !setting->music_;
    if (engine::AudioMixer* mixer = Roots().audioMixer) {
        mixer->SetFloat("AudioMusic",
                        setting->music_ ? GameSetting::kVolumeOn_dB : GameSetting::kVolumeOff_dB);
    }
    UpdateButtonImage();
}

void OptionWindow::OnSoundEffectButtonClick() {
    GameSetting* setting = Roots().gameSetting;
    if (!setting) return;
    setting->soundFx_ = !setting->soundFx_;
    if (engine::AudioMixer* mixer = Roots().audioMixer) {
        mixer->SetFloat("AudioEffect",
                        setting->soundFx_ ? GameSetting::kVolumeOn_dB : GameSetting::kVolumeOff_dB);
    }
    UpdateButtonImage();
}

void OptionWindow::OnLangueageButtonClick() {
    if (languageWindow_) languageWindow_->WindowShowHide(true);
}

void OptionWindow::OnICloudButtonClick() {
    GameSetting* setting = Roots().gameSetting;
    if (!setting) return;
    // Only the stored flag and its icon change here; this handler starts no upload or download
    // itself.
    setting->iCloudSave_ = !setting->iCloudSave_;
    UpdateICloudButtonIcon();
}

void OptionWindow::OnAnalyticsButtonClick() {
    GameSetting* setting = Roots().gameSetting;
    if (!setting) return;
    setting->analytics_ = !setting->analytics_;
    // ApplyAnalytics takes no argument, so the new flag is stored before the call.
    setting->ApplyAnalytics();
    UpdateAnalyticsButtonIcon();
}

void OptionWindow::UpdateAnalyticsButtonIcon() {
    const GameSetting* setting = Roots().gameSetting;
    if (!setting || !analyticsButtonIcon_) return;
    analyticsButtonIcon_->sprite = setting->analytics_ ? analyticsOn_ : analyticsOff_;
}

void OptionWindow::UpdateICloudButtonIcon() {
    const GameSetting* setting = Roots().gameSetting;
    if (!setting || !iCloudButtonIcon_) return;
    iCloudButtonIcon_->sprite = setting->iCloudSave_ ? iCloudOn_ : iCloudOff_;
}

void OptionWindow::SfxNormalButtonSound() {
    PlayButtonClick();
}
