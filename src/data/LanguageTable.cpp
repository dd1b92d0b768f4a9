#include "data/LanguageTable.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "data/CsvReader.h"
#include "kestrel/util/LogWrapper.h"

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// ISO 639 language codes and the platform's name for each.
constexpr std::pair<std::string_view, std::string_view> kLanguageNames[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},    {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},     {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},   {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},      {"he", "Hebrew"},    {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
    {"sv", "Swedish"},    {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    {"hi", "Hindi"},
};

}  // namespace

bool LanguageTable::LoadFromCsvReader(CsvReader& cr, std::string_view filename) {
    bool result = true;
    // No test for an empty reader here: reading its first row fails and is reported below.
    try {
        do {
            const int code = CsvReader::ToInt32(cr["Code"]);
            if (code > 0) {
                LanguageData data;
                data.code_ = code;
                data.language_ = cr["Language"];
                data.enumString_ = cr["EnumString"];
                data.enable_ = CsvReader::ToBoolean(cr["Enable"]);
                languageDataList_.push_back(std::move(data));
            }
        } while (cr.Next());
    } catch (const std::exception& e) {
        LogWrapper::Instance().Logging(LT_Error, fmt::format("Csv Data to List Warning filename:{0}, line{1}, errMsg:{2}",
                                                             filename, languageDataList_.size(), e.what()));
        result = false;
    }
    LogWrapper::Instance().Logging(LT_Must, fmt::format("file:{0}, lines:{1}/{2}, {3}", filename,
                                                        languageDataList_.size(), cr.Count(),
                                                        result ? "success" : "failure"));
    return result;
}

int LanguageTable::GetCode(std::string_view language) const {
    for (const LanguageData& data : languageDataList_) {
        if (data.enumString_ == language) return data.code_;
    }
    return 0;
}

int LanguageTable::GetLanguageCodeBySystemLanguage(std::string_view systemLanguage) const {
    const int code = GetCode(SystemLanguageName(systemLanguage));
    return code != 0 ? code : 1;
}

int LanguageTable::GetLanguageCodeOfSystem() const { return GetLanguageCodeBySystemLanguage(SystemLocale()); }

std::string LanguageTable::SystemLanguageName(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; the BCP 47 form "zh-Hant-TW" is read too.
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t langEnd = base.find_first_of("_-");
    const std::string language = Lower(base.substr(0, langEnd));
    const std::string rest = langEnd == std::string_view::npos ? std::string() : Lower(base.substr(langEnd + 1));

    if (language == "zh") {
        // A script subtag decides; otherwise Taiwan, Hong Kong and Macau write traditional
        // characters and everyone else simplified.
        bool traditional = false;
        std::size_t start = 0;
        while (start <= rest.size()) {
            std::size_t end = rest.find_first_of("_-", start);
            if (end == std::string::npos) end = rest.size();
            const std::string_view part = std::string_view(rest).substr(start, end - start);
            if (part == "hans") return "ChineseSimplified";
            if (part == "hant" || part == "tw" || part == "hk" || part == "mo") traditional = true;
            start = end + 1;
        }
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const auto& [code, name] : kLanguageNames) {
        if (language == code) return std::string(name);
    }
    return "Unknown";
}

std::string LanguageTable::SystemLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}
