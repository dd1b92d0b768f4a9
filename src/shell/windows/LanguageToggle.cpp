/*
 * Hands a click on a language entry, with its code, to the owning window.
 */
#include "shell/windows/LanguageToggle.h"

#include "shell/windows/LanguageWindow.h"
#include "shell/windows/MenuRoots.h"

void LanguageToggle::OnLanguageToggleButtonClick() {
    if (owner_) owner_->OnLanguageToggleButtonClick(languageCode_);
}

void LanguageToggle::SfxNormalButtonSound() {
    PlayButtonClick();
}
