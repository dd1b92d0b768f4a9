/*
 * Turns the user's locale into one of a fixed set of language names. DeviceLanguage takes the
 * string from SystemLocale and passes it to FromLocale, which cuts it into a language code and the
 * remaining subtags. Chinese is decided from those subtags, and other codes are looked up in a
 * table. The names in the table must also stand in the list All returns, or IsLanguage would
 * reject what FromLocale gives. Apart from the environment that SystemLocale reads, the results
 * depend on constant data only.
 */
#include "kestrel/util/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Quillon::Kestrel::Util {
namespace {

// Codes must be lower case, because FromLocale lowers the locale's language before comparing.
// Several codes may share a name: "iw" and "in" are the older codes for Hebrew and Indonesian, and
// "nb", "nn" and "no" all give Norwegian. Chinese has no row, since its name depends on more than
// the language code.
constexpr std::pair<std::string_view, std::string_view> kLocaleLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},    {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},     {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Hindi"},
};

// Works byte by byte through unsigned char, as std::tolower is undefined for negative arguments.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// views point at string literals. Plain "Chinese" is in the list, though FromLocale answers with
// one of the two more specific names.
const std::vector<std::string_view>& SystemLanguage::All() {
    static const std::vector<std::string_view> all = {"Afrikaans",
                                                      "Arabic",
                                                      "Basque",
                                                      "Belarusian",
                                                      "Bulgarian",
                                                      "Catalan",
                                                      "Chinese",
                                                      "Czech",
                                                      "Danish",
                                                      "Dutch",
                                                      "English",
                                                      "Estonian",
                                                      "Faroese",
                                                      "Finnish",
                                                      "French",
                                                      "German",
                                                      "Greek",
                                                      "Hebrew",
                                                      "Hungarian",
                                                      "Icelandic",
                                                      "Indonesian",
                                                      "Italian",
                                                      "Japanese",
                                                      "Korean",
                                                      "Latvian",
                                                      "Lithuanian",
                                                      "Norwegian",
                                                      "Polish",
                                                      "Portuguese",
                                                      "Romanian",
                                                      "Russian",
                                                      "SerboCroatian",
                                                      "Slovak",
                                                      "Slovenian",
                                                      "Spanish",
                                                      "Swedish",
                                                      "Thai",
                                                      "Turkish",
                                                      "Ukrainian",
                                                      "Vietnamese",
                                                      "ChineseSimplified",
                                                      "ChineseTraditional",
                                                      "Hindi",
                                                      "Unknown"};
    return all;
}

// The comparison is exact and case-sensitive: "Korean" is found, "korean" is not. "Unknown" counts
// as a language here, because it is part of the list.
bool SystemLanguage::IsLanguage(std::string_view name) {
    const auto& all = All();
    return std::find(all.begin(), all.end(), name) != all.end();
}

// For "pt_BR.UTF-8" the base is "pt_BR", the language "pt" and the rest "br", which gives
// "Portuguese". The territory plays a part for Chinese only.
std::string SystemLanguage::FromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; the BCP 47 form "zh-Hant-TW" is read too.
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    // Without a separator this is npos: substr then takes the whole base as the language, and the
    // rest must be left empty, since npos + 1 would wrap to 0 and repeat the language.
    const size_t langEnd = base.find_first_of("_-");
    const std::string language = Lower(base.substr(0, langEnd));
    const std::string rest =
        langEnd == std::string_view::npos ? std::string() : Lower(base.substr(langEnd + 1));

    if (language == "zh") {
        // A script subtag decides; otherwise Taiwan, Hong Kong and Macau write traditional
        // characters and everyone else simplified.
        bool traditional = false;
        // Walks the subtags between separators. "zh-Hant-TW" leaves "hant-tw", read as "hant" and
        // then "tw".
        size_t start = 0;
        while (start <= rest.size()) {
            size_t end = rest.find_first_of("_-", start);
            if (end == std::string::npos) end = rest.size();
            const std::string_view part = std::string_view(rest).substr(start, end - start);
            // Returns at once, while the traditional marks are only remembered, so "hans" wins
            // wherever it stands: "zh-Hans-HK" is simplified despite its territory.
            if (part == "hans") return "ChineseSimplified";
            if (part == "hant" || part == "tw" || part == "hk" || part == "mo") traditional = true;
            // After the last part this lies beyond rest.size() and ends the loop. A bare "zh"
            // makes one pass with an empty part and comes out simplified.
            start = end + 1;
        }
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const auto& [code, name] : kLocaleLanguages) {
        // The whole code must match, so a three-letter code never matches a two-letter row by its
        // beginning.
        if (language == code) return std::string(name);
    }
    // Locales such as "C" or "POSIX", and an empty one, end up here.
    return std::string(Unknown);
}

// The first variable that is set and not empty wins, even if its locale has no known language:
// LC_ALL="C" hides LANG="ko_KR.UTF-8", and the device language is then "Unknown".
std::string SystemLanguage::SystemLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, so the search goes on to the next one.
        if (value && *value) return value;
    }
    return {};
}

std::string SystemLanguage::DeviceLanguage() {
    return FromLocale(SystemLocale());
}

}  // namespace Quillon::Kestrel::Util
