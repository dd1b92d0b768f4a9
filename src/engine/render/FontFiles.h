#pragma once
// Where the fonts of the text chain are (Font.h): DejaVu Sans, then Noto Sans, Noto Sans CJK and Noto
// Sans Thai, looked for in <PREFIX>_FONT_DIR first and then in the system's font folders.

#include <string>
#include <vector>

namespace engine {

struct FontFile {
    std::string regular;
    std::string bold;  // the regular face when the font has no bold one
    int faceIndex = 0;
};

// The chain's files found, in the order a character looks for its glyph; a font not found is left out.
std::vector<FontFile> FindFontFiles();

}  // namespace engine
