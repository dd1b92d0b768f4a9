#pragma once
// Text to pixels with the system's fonts (SDL_ttf). The fonts form a chain: DejaVu Sans first
// (Latin, Cyrillic, Greek), then Noto Sans CJK (Korean, Japanese, Chinese) and Noto Sans Thai;
// each character is drawn with the first font of the chain that has a glyph for it, so one line
// can mix scripts. Lines break at "\n" and, with a width limit, where the Unicode line-breaking
// rules allow (text::LineBreaks: between words, between CJK characters but never before closing
// punctuation, Korean at spaces); a word wider than the line is cut between letters. Missing fonts are
// tolerated: one log line, and texts stay empty.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct TextStyle {
    int pointSize = 32;  // pixels of the font's em
    bool bold = false;
    int maxWidth_px = 0;  // 0: no wrapping
    int hAlign = 0;       // 0 left, 1 centre, 2 right (inside the widest line)
    float lineSpacing = 1.0f;
    int outline_px = 0;  // draw the glyphs' outline of this width instead of the glyphs
    int pad_px = 0;      // transparent margin on every side
};

class FontLibrary {
  public:
    static FontLibrary& Instance();

    // White text on transparent, or null when the text is empty or no font is available. The
    // picture may be shared with others who asked for the same text in the same style lately: it
    // is drawn on, never changed.
    std::shared_ptr<Texture> Render(const std::string& utf8, const TextStyle& style);
    // Size in pixels the text takes (without padding).
    Vector2 Measure(const std::string& utf8, const TextStyle& style);
    // The lines the text is laid out in (without their trailing spaces).
    std::vector<std::string> WrapLines(const std::string& utf8, const TextStyle& style);
    // Height of one line in pixels.
    int LineHeight(int pointSize, bool bold, float lineSpacing);

    bool HasFonts();
    // Whether some font of the chain has a glyph for the character.
    bool HasGlyph(char32_t c);
    // Font files open now: at most one each for the regular and the bold face of the chain, whatever
    // sizes and outlines were asked for.
    int OpenFonts() const;
    // Drops every open font (tests; the display closing; a font file that came later, as the web
    // build's CJK font) and searches the font files again when next asked.
    void Clear();
    // Lets go of the texts drawn lately (the next ask draws them again with the open fonts).
    void ForgetDrawnTexts();
    // Counts the Clear calls: a text drawn under another count is drawn again (engine/ui/Text).
    uint64_t Generation() const;

    struct Impl;

  private:
    FontLibrary();
    std::shared_ptr<Texture> RenderNew(const std::string& utf8, const TextStyle& style);
    ~FontLibrary();
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
