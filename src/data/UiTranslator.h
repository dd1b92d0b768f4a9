#pragma once
// Puts the text of one key into the text label of its object, and is the lookup every screen uses
// for texts it sets from code: the chosen language first, then the default language, then the key
// itself. A label translates itself whenever it is enabled, so a window that was hidden during a
// language change shows the new language when it opens again.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Format.h"

class TextManager;

class UiTranslator : public engine::Component {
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
    // The text of `keyString` in the player's language with its "{0}", "{1}" filled by `args`; a
    // translation whose places do not fit the values gives the default language's text instead.
    static std::string Format(std::string_view keyString, std::initializer_list<engine::FormatValue> args);
    // The same lookup with the table and the settings' codes given.
    static std::string GetString(const TextManager& textTbl, std::string_view keyString, int lc, int language,
                                 int defaultLanguage);

    // Shows the text of keyString_ on the label of this object; a label without a key keeps the
    // text it was built with.
    void Translate();
    // Sets the key and translates at once (screens built in code).
    void SetKey(std::string keyString);

    // The key whose text the label shows; set when the screen is built.
    std::string keyString_;

  protected:
    void OnEnable() override;
};
