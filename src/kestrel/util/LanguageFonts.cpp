/*
 * Ignores the language, because the desktop already has its fonts.
 */
#include "kestrel/util/LanguageFonts.h"

namespace Quillon::Kestrel::Util {

void LanguageChosen(std::string_view) {}

}  // namespace Quillon::Kestrel::Util
