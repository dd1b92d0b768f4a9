#pragma once
// A text widget. The text is laid out inside the widget's rectangle with the system's fonts
// (DejaVu for Latin and Cyrillic, Noto for Korean, Japanese, Chinese and Thai; each character
// takes the first font that has it), wrapped at the rectangle's width unless `wrap` is off, and
// "\n" breaks a line. The rendered picture is cached and only made again when something changes.
//
//   auto* t = obj->AddComponent<engine::Text>();
//   t->text = "DOUBLE";
//   t->fontSize = 64;                         // canvas units
//   t->alignment = engine::TextAnchor::MiddleCenter;
//   t->outlineWidth = 3; t->outlineColor = {0, 0, 0, 0.6f};

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
  public:
    std::string text;
    float fontSize = 32.0f;  // the font's em in canvas units (a line is about 1.17 of it)
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool wrap = true;
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f;  // canvas units; 0: none
    Color outlineColor{0, 0, 0, 1};
    Vector2 shadowOffset{0, 0};  // canvas units; (0, 0): none
    Color shadowColor{0, 0, 0, 0.5f};

    Text();
    ~Text() override;

    // Size in canvas units the text takes at the current settings (the width limit is the
    // rectangle's when wrapping).
    Vector2 PreferredSize();

    void AppendQuads(UiDrawList& list) override;
    void WriteDrawState(DrawState& state) const override;

    struct Cache;

  private:
    std::unique_ptr<Cache> cache_;
};

}  // namespace engine
