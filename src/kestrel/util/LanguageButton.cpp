/*
 * Keeps the button's on state equal to whether its language is the current one. Notices before
 * Start are ignored, because Start makes the same comparison itself. A click on a button that is
 * off loads the language; a failed load changes nothing and fires no OnToggle.
 */
#include "kestrel/util/LanguageButton.h"

#include "engine/ui/Text.h"
#include "kestrel/util/Localization.h"

namespace Quillon::Kestrel::Util {

void LanguageButton::Awake() {
    ToggleButton::Awake();
    RegisterMessage(std::string(Localization::kNotice), [this](const std::string&) {
        if (started_) OnLocalize();
    });
}

void LanguageButton::Start() {
    ToggleButton::Start();
    if (textName) textName->text = Localization::GetLanguageName(language);
    started_ = true;
    OnLocalize();
}

void LanguageButton::OnLocalize() {
    state = language == Localization::Instance().CurrentLanguage();
    ApplySprite();
}

void LanguageButton::OnButtonClick() {
    if (state) return;
    // The load's notice has already switched every language button on, this one included.
    if (!Localization::Instance().Load(language, true)) return;
    state = true;
    ApplySprite();
    OnToggle.Invoke(true);
}

}  // namespace Quillon::Kestrel::Util
