#pragma once
// The languages the game speaks ("LanguageTbl"), in table order. Also turns the device's language
// into the platform's language name, which the table's `enumString_` column uses.

#include <deque>
#include <string>
#include <string_view>

#include "data/ITableLoader.h"
#include "data/LanguageData.h"

class LanguageTable : public ITableLoader {
  public:
    [[nodiscard]] bool LoadFromCsvReader(CsvReader& cr, std::string_view filename) override;

    const std::deque<LanguageData>& LanguageList() const { return languageDataList_; }
    int Count() const { return static_cast<int>(languageDataList_.size()); }

    // Code of the first row whose platform name is exactly `language`; 0 when none is.
    int GetCode(std::string_view language) const;
    // Code of the language a device reports (on the desktop a locale such as "ko_KR.UTF-8");
    // 1 when the table does not have it.
    int GetLanguageCodeBySystemLanguage(std::string_view systemLanguage) const;
    int GetLanguageCodeOfSystem() const;

    // The platform's name of a locale's language: "ko_KR.UTF-8" gives "Korean", "zh_TW" gives
    // "ChineseTraditional"; a locale we cannot name gives "Unknown".
    static std::string SystemLanguageName(std::string_view locale);
    // The user's locale for messages (LC_ALL, then LC_MESSAGES, then LANG); empty when none is set.
    static std::string SystemLocale();

    std::deque<LanguageData> languageDataList_;
};
