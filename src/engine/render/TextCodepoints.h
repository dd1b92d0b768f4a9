#pragma once
// The pieces of text layout that need no font: UTF-8 to code points and back (a broken sequence
// reads as U+FFFD), and where a line may break between characters.

#include <string>
#include <vector>

namespace engine::text {

std::vector<char32_t> DecodeUtf8(const std::string& s);
void AppendUtf8(std::string& out, char32_t c);
// Characters between which a line may break even without a space (kana, CJK, Hangul, full width).
bool IsCjk(char32_t c);
// Marks that sit on the previous letter (Thai vowels and tones, combining accents): never break
// before them.
bool IsCombining(char32_t c);

}  // namespace engine::text
