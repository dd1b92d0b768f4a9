/*
 * Builds the language list anew from the language table each time the window is shown, and applies
 * a choice. A toggle reports its code back to the window, which stores it in the settings, reloads
 * the SDK's strings and then has the labels translated. Tables, settings and translator manager
 * are looked up at each use and may be absent.
 */
#include "shell/windows/LanguageWindow.h"

#include <cmath>

#include "data/IUiTranslatorManager.h"
#include "data/LanguageTable.h"
#include "data/TableManager.h"
#include "data/UiTranslator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "kestrel/util/Localization.h"
#include "progress/GameSetting.h"
#include "shell/windows/Frame.h"
#include "shell/windows/LanguageToggle.h"
#include "shell/windows/MenuRoots.h"

namespace {

// The SDK's own strings follow the game's language.
void FollowWithSdkStrings(int code) {
    const TableManager* tables = Roots().tables;
    if (!tables) return;
    for (const LanguageData& lang : tables->LanguageTbl().LanguageList()) {
        if (lang.code_ != code) continue;
        auto& loc = Quillon::Kestrel::Util::Localization::Instance();
        // Loads only on a change, since this runs at each opening of the list as well as on a
        // choice; a code that is not in the table leaves the SDK's language alone.
        if (loc.CurrentLanguage() != lang.enumString_) loc.Load(lang.enumString_, true);
        return;
    }
}

}  // namespace

void LanguageWindow::WindowShowHide(bool show) {
    ShowFrame(*this, show);
    if (show) Init();
}

bool LanguageWindow::IsActive() const {
    return FrameShown(*this);
}

void LanguageWindow::Clear() {
    for (engine::GameObject* o : languageButtonList_) {
        if (o) engine::GameObject::Destroy(o);
    }
    // The pointers are dropped along with the objects, so the next Init cannot destroy them a
    // second time.
    languageButtonList_.clear();
}

void LanguageWindow::Init() {
    Clear();
    const TableManager* tables = Roots().tables;
    if (!tables || !content_) return;
    const auto& rows = tables->LanguageTbl().LanguageList();
    // Every row counts towards the height, enabled or not, as the table lays the list out.
    const int columns = contentColumns_ > 0 ? contentColumns_ : 1;
    // Rounded up so that a part-filled last row gets its full height: 5 languages in 2 columns
    // need 3 rows, 240 high at the default 80.
    const float rowsNeeded = std::ceil(static_cast<float>(rows.size()) / static_cast<float>(columns));
    if (auto* r = content_->GetComponent<engine::RectTransform>()) {
        r->SetSize({r->Size().x, rowsNeeded * languageToggleHeight_});
    }
    auto* group = GetComponent<engine::ToggleGroup>();
    const int current = Roots().gameSetting ? Roots().gameSetting->language_ : 0;
    FollowWithSdkStrings(current);
    for (const LanguageData& lang : rows) {
        if (!lang.enable_) continue;
        engine::GameObject* obj = toggleButtonPref_.Instantiate(content_);
        if (!obj) continue;
        obj->SetActive(true);
        obj->transform().SetLocalScale({1, 1, 1});
        auto* toggle = obj->GetComponent<engine::Toggle>();
        if (toggle && group) toggle->SetGroup(group);
        if (auto* lt = obj->GetComponent<LanguageToggle>()) {
            lt->owner_ = this;
            if (lt->label_) lt->label_->text = lang.language_;
            lt->languageCode_ = lang.code_;
        }
        if (toggle && lang.code_ == current) {
            // Marks the current language without raising the change event, so that filling the
            // list does not count as a choice.
            toggle->SetIsOnWithoutNotify(true);
            toggle->defaultFocus = 1;  // the keys' focus opens on the language in use
        }
        languageButtonList_.push_back(obj);
    }
}

void LanguageWindow::OnLanguageToggleButtonClick(int code) {
    GameSetting* setting = Roots().gameSetting;
    if (!setting) return;
    setting->language_ = code;
    FollowWithSdkStrings(code);
    // The setting and the SDK's language have changed by this point even if there is no manager to
    // reach the labels.
    if (!uiTranslatorManager_) return;
    for (UiTranslator* tr : uiTranslatorManager_->GetAllUiTranslator()) {
        if (tr) tr->Translate();
    }
}
