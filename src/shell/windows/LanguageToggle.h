#pragma once
// One language of the language list: shows the language's own name and reports its code.

#include "engine/core/Component.h"

namespace engine {
class Text;
}
class LanguageWindow;

class LanguageToggle : public engine::Component {
  public:
    LanguageWindow* owner_ = nullptr;
    engine::Text* label_ = nullptr;
    int languageCode_ = 0;

    void OnLanguageToggleButtonClick();
    void SfxNormalButtonSound();
};
