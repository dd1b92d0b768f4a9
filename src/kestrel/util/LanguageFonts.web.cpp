// The page fetches the CJK font for a language that needs it (web/shell.js) and calls
// torello_web_fonts_arrived once the file is in the font folder.
#include <emscripten.h>

#include <string>

#include "engine/render/Font.h"
#include "kestrel/util/LanguageFonts.h"
#include "kestrel/util/Localization.h"

namespace Quillon::Kestrel::Util {

void LanguageChosen(std::string_view language) {
    const std::string name(language);
    EM_ASM(
        {
            if (Module["torelloLanguageChosen"]) Module["torelloLanguageChosen"](UTF8ToString($0));
        },
        name.c_str());
}

}  // namespace Quillon::Kestrel::Util

extern "C" EMSCRIPTEN_KEEPALIVE void torello_web_fonts_arrived() {
    // Texts drawn without the font are drawn again with it.
    engine::FontLibrary::Instance().Clear();
    Quillon::Kestrel::Util::Localization::Instance().NotifyLocalizeChanged();
}
