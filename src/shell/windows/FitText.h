#pragma once
// Keeps a label inside its rectangle: when its text (a translation, a long number) would run past
// the edges at the label's own size, the font shrinks until it fits, down to a floor. Checked each
// frame, redone only when the text or the rectangle changed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

class FitText : public engine::Component {
  public:
    float maxFontSize = 0.0f;  // the size the label was designed at; taken from it when 0
    float minFontSize = 14.0f;

    // Fits now (screens call it after setting a text, tests to measure).
    void Fit();

  protected:
    void Awake() override;
    void Update() override;

  private:
    engine::Text* label_ = nullptr;
    std::string fitted_;
    engine::Vector2 fittedSize_{};
    bool done_ = false;
};
