#pragma once
// The language list: one toggle per enabled language of the language table, exclusive through the
// toggle group on the window's object. Choosing one stores it in the settings and re-translates
// every label of the canvas that opened the list, at once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class GameObject;
}
class IUiTranslatorManager;

class LanguageWindow : public engine::Component {
  public:
    engine::Template toggleButtonPref_;
    engine::GameObject* content_ = nullptr;
    IUiTranslatorManager* uiTranslatorManager_ = nullptr;
    int contentColumns_ = 2;
    float languageToggleHeight_ = 80.0f;
    std::vector<engine::GameObject*> languageButtonList_;

    void WindowShowHide(bool show);
    bool IsActive() const;
    void Init();
    void Clear();
    void OnLanguageToggleButtonClick(int code);
};
