#pragma once
// The pieces of text layout that need no font: UTF-8 to code points and back (a broken sequence
// reads as U+FFFD), and where a line may break between characters.

#include <string>
#include <vector>

namespace engine::text {

std::vector<char32_t> DecodeUtf8(const std::string& s);
void AppendUtf8(std::string& out, char32_t c);
// Where a line may break, by the Unicode line-breaking rules (libunibreak): element i is true when
// a line may end after chars[i] (the last element is always false; "\n" is the caller's). The
// language's own rules are taken from the script the text is in: kana reads as Japanese, Hangul as
// Korean, other ideographs as Chinese (their quotation marks open and close). Korean keeps its
// words whole, wrapping at spaces (the rules alone would break between any two syllables).
std::vector<bool> LineBreaks(const std::vector<char32_t>& chars);
// Marks that sit on the previous letter (Thai vowels and tones, combining accents): never break
// before them.
bool IsCombining(char32_t c);

}  // namespace engine::text
