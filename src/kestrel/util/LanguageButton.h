#pragma once
// A two-state button that selects one language of the SDK's localization: it shows the language's
// own name, is on while that language is the current one, and a click on it (when off) switches
// the localization to it and keeps the choice. Every language button on the screen follows the
// change through the "OnLocalize" notice.

#include <string>

#include "kestrel/ui/ToggleButton.h"

namespace engine {
class Text;
}

namespace Quillon::Kestrel::Util {

class LanguageButton : public ToggleButton {
  public:
    engine::Text* textName = nullptr;
    std::string language;  // the platform's name of the language ("English", "Korean")

    void OnButtonClick() override;
    // The response to the "OnLocalize" notice: on exactly while `language` is the current one.
    void OnLocalize();

  protected:
    void Awake() override;
    void Start() override;

  private:
    bool started_ = false;
};

}  // namespace Quillon::Kestrel::Util
