/*
 * Keeps the language rows and maps a device locale to one of their codes. The path runs from the
 * locale through SystemLanguageName to a platform name, which GetCode compares with enumString_.
 */
#include "data/LanguageTable.h"

#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "data/CsvReader.h"
#include "data/TableRows.h"
#include "kestrel/util/SystemLanguage.h"

bool LanguageTable::LoadFromCsvReader(CsvReader& cr, std::string_view filename) {
    // No test for an empty reader here: reading its first row fails and is reported below.
    auto readRow = [&] {
        const int code = CsvReader::ToInt32(cr["Code"]);
        // Codes must be positive because GetCode returns 0 for "not found".
        if (code > 0) {
            LanguageData data;
            data.code_ = code;
            data.language_ = cr["Language"];
            data.enumString_ = cr["EnumString"];
            data.enable_ = CsvReader::ToBoolean(cr["Enable"]);
            languageDataList_.push_back(std::move(data));
        }
    };
    const bool result =
        ReadRows(cr, filename, readRow, [&] { return static_cast<size_t>(languageDataList_.size()); });
    // Logs kept rows against all rows: ten rows, one of them with code 0, give "9/10" on a first
    // load.
    LogRowsRead(filename, fmt::format("{0}/{1}", languageDataList_.size(), cr.Count()), result);
    return result;
}

int LanguageTable::GetCode(std::string_view language) const {
    for (const LanguageData& data : languageDataList_) {
        // The comparison is case-sensitive, and enable_ plays no part, so a disabled language can
        // be returned.
        if (data.enumString_ == language) return data.code_;
    }
    return 0;
}

int LanguageTable::GetLanguageCodeBySystemLanguage(std::string_view systemLanguage) const {
    const int code = GetCode(SystemLanguageName(systemLanguage));
    // The fallback 1 is returned without checking that a row has that code.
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
