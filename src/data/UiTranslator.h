#pragma once
// Puts the text of one key into a label, and is the lookup every screen uses for texts it sets
// from code: the chosen language first, then the default language, then the key itself.

#include <functional>
#include <string>
#include <string_view>

class TextManager;

class UiTranslator {
public:
    // Where GetString finds the text table and the two language codes of the settings. The
    // application root binds them at start-up; until then GetString gives the key back.
    struct Source {
        const TextManager* textTbl = nullptr;
        std::function<int()> language;
        std::function<int()> defaultLanguage;
    };
    static void SetSource(Source source);

    // The text of `keyString` in language `lc`; 0 means the language the player chose.
    static std::string GetString(std::string_view keyString, int lc);
    // The same lookup with the table and the settings' codes given.
    static std::string GetString(const TextManager& textTbl, std::string_view keyString, int lc, int language,
                                 int defaultLanguage);

    // The key whose text the label shows; set when the screen is built.
    std::string keyString_;
};
