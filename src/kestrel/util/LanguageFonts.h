#pragma once
// The fonts a language needs. The desktop has every font installed; the browser's first download
// holds only the Latin fonts, and the page fetches the CJK font when Korean, Japanese or Chinese
// is chosen: once it has arrived the font chain is searched again and every text is drawn anew.
#include <string_view>

namespace Quillon::Kestrel::Util {

// The language (as Localization names it: "Korean") is now the game's.
void LanguageChosen(std::string_view language);

}  // namespace Quillon::Kestrel::Util
