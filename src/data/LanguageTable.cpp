/*
 * Fills the list of languages from table rows and maps the system's locale to a language code. The
 * locale is first turned into a language name, which is then matched against the EnumString
 * column; the answer is that row's code, or 1 when no row matches. The table has to be loaded
 * before such a lookup, since an empty list sends every locale to 1.
 */
#include "data/LanguageTable.h"

#include <cstdlib>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "data/CsvReader.h"
#include "kestrel/util/LogWrapper.h"
#include "kestrel/util/SystemLanguage.h"

bool LanguageTable::LoadFromCsvReader(CsvReader& cr, std::string_view filename) {
    bool result = true;
    // No test for an empty reader here: reading its first row fails and is reported below.
    try {
        do {
            const int code = CsvReader::ToInt32(cr["Code"]);
            // Codes of 0 and below are dropped, which leaves 0 free as GetCode's answer for no
            // match.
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
        LogWrapper::Instance().Logging(
            LT_Error, fmt::format("Csv Data to List Warning filename:{0}, line{1}, errMsg:{2}", filename,
                                  languageDataList_.size(), e.what()));
        result = false;
    }
    // Shows rows kept over rows held: 12 rows, 2 of them with code 0, give "lines:10/12".
    LogWrapper::Instance().Logging(
        LT_Must, fmt::format("file:{0}, lines:{1}/{2}, {3}", filename, languageDataList_.size(), cr.Count(),
                             result ? "success" : "failure"));
    return result;
}

int LanguageTable::GetCode(std::string_view language) const {
    for (const LanguageData& data : languageDataList_) {
        // The comparison is exact, letter case included, and the first match wins; enable_ plays
        // no part, so a language that is switched off is found as well.
        if (data.enumString_ == language) return data.code_;
    }
    return 0;
}

int LanguageTable::GetLanguageCodeBySystemLanguage(std::string_view systemLanguage) const {
    const int code = GetCode(SystemLanguageName(systemLanguage));
    // The fallback 1 is returned without checking that the table holds a language with that code.
    return code != 0 ? code : 1;
}

int LanguageTable::GetLanguageCodeOfSystem() const {
    return GetLanguageCodeBySystemLanguage(SystemLocale());
}

std::string LanguageTable::SystemLanguageName(std::string_view locale) {
    return Quillon::Kestrel::Util::SystemLanguage::FromLocale(locale);
}

std::string LanguageTable::SystemLocale() {
    return Quillon::Kestrel::Util::SystemLanguage::SystemLocale();
}
