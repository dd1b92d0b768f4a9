/*
 * Checks how the language table keeps its rows and how a locale, passed in or read from the
 * environment, becomes a language code. The fixture loads the same four rows of inline text before
 * each of its tests, and the parameterised suites run one locale per case. One suite looks at the
 * name a locale maps to, the other at the code the table gives for it, with 1 as the answer when
 * no row fits. The environment test changes process-wide variables, so it goes through a scoped
 * object that puts them back.
 */
#include "data/LanguageTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "LoadText.h"
#include "LogLines.h"

namespace {

constexpr const char* kText =
    "Code,Language,EnumString,Enable\n"
    "1,English,English,True\n"
    "2,한국어,Korean,True\n"
    "0,Nothing,Nothing,True\n"
    "3,Deutsch,German,False\n";

class LanguageTableTest : public testing::Test {
  protected:
    // Three of the four rows are kept: the row with code 0 is dropped, while the German row counts
    // although it is disabled.
    void SetUp() override {
        LogLines log;
        ASSERT_TRUE(LoadText(table_, kText, "LanguageTbl"));
        EXPECT_TRUE(log.Has("Impt", "file:LanguageTbl, lines:3/4, success")) << log.All();
    }
    LanguageTable table_;
};

TEST_F(LanguageTableTest, ReadsRowsWithAPositiveCode) {
    ASSERT_EQ(table_.Count(), 3);
    // Rows keep their text order and the dropped row leaves no hole, so index 1 is Korean and
    // index 2 is German.
    const LanguageData& korean = table_.LanguageList()[1];
    EXPECT_EQ(korean.code_, 2);
    EXPECT_EQ(korean.language_, "한국어");
    EXPECT_EQ(korean.enumString_, "Korean");
    EXPECT_TRUE(korean.enable_);
    EXPECT_FALSE(table_.LanguageList()[2].enable_);
}

TEST_F(LanguageTableTest, GetCodeIsExact) {
    EXPECT_EQ(table_.GetCode("Korean"), 2);
    // Case matters, and a name without a row gives 0, which no kept row can have as its code.
    EXPECT_EQ(table_.GetCode("korean"), 0);
    EXPECT_EQ(table_.GetCode(""), 0);
    EXPECT_EQ(table_.GetCode("Klingon"), 0);
}

struct SystemCase {
    std::string locale;
    int code;
};

// Joining the fixture with the parameter interface gives every locale case its own freshly loaded
// table.
class LanguageTableSystem : public LanguageTableTest, public testing::WithParamInterface<SystemCase> {};

TEST_P(LanguageTableSystem, CodeOfTheDeviceLanguage) {
    EXPECT_EQ(table_.GetLanguageCodeBySystemLanguage(GetParam().locale), GetParam().code);
}

// German is disabled yet still gives 3, so the enable flag plays no part in this lookup. French
// has a platform name but no row here, and "C", the empty string and the bare word "Korean" are no
// language locales, so they all end at 1.
INSTANTIATE_TEST_SUITE_P(Locales, LanguageTableSystem,
                         testing::Values(SystemCase{"ko_KR.UTF-8", 2}, SystemCase{"de_AT.UTF-8@euro", 3},
                                         SystemCase{"en_US", 1}, SystemCase{"fr_FR.UTF-8", 1},
                                         SystemCase{"C", 1}, SystemCase{"", 1}, SystemCase{"Korean", 1}));

struct NameCase {
    std::string locale;
    std::string name;
};

class LanguageNames : public testing::TestWithParam<NameCase> {};

TEST_P(LanguageNames, PlatformName) {
    EXPECT_EQ(LanguageTable::SystemLanguageName(GetParam().locale), GetParam().name);
}

// Encoding and modifier suffixes do not change the result, and neither does letter case, as
// "FR_ca" shows. Chinese is split by region or script, and the script wins: "zh_HK" is traditional
// but "zh-Hans-HK" is simplified. Plain "zh" counts as simplified.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageNames,
    testing::Values(NameCase{"ko_KR.UTF-8", "Korean"}, NameCase{"ja_JP.eucJP", "Japanese"},
                    NameCase{"zh_CN.UTF-8", "ChineseSimplified"}, NameCase{"zh_SG", "ChineseSimplified"},
                    NameCase{"zh", "ChineseSimplified"}, NameCase{"zh_TW.UTF-8", "ChineseTraditional"},
                    NameCase{"zh_HK", "ChineseTraditional"}, NameCase{"zh-Hant-TW", "ChineseTraditional"},
                    NameCase{"zh-Hans-HK", "ChineseSimplified"}, NameCase{"pt_BR.UTF-8", "Portuguese"},
                    NameCase{"es_MX", "Spanish"}, NameCase{"FR_ca", "French"},
                    NameCase{"de_DE@euro", "German"}, NameCase{"ru_RU.KOI8-R", "Russian"},
                    NameCase{"it_IT", "Italian"}, NameCase{"en_GB", "English"},
                    NameCase{"nb_NO", "Norwegian"}, NameCase{"C", "Unknown"}, NameCase{"POSIX", "Unknown"},
                    NameCase{"", "Unknown"}));

// Sets one environment variable for the life of the object.
class ScopedEnv {
  public:
    // A null value removes the variable. Only the pointer to the name is kept, so the name must
    // outlive the object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the same variable a second time, so copying is ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    // Empty when the variable did not exist, which differs from a variable set to an empty string:
    // the first is unset again, the second is set back.
    std::optional<std::string> old_;
};

TEST_F(LanguageTableTest, SystemLanguageFollowsTheUsersLocale) {
    // LC_ALL and LC_MESSAGES rank above LANG, so a value inherited from the machine running the
    // test would hide the one set below.
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    ScopedEnv lang("LANG", "ko_KR.UTF-8");
    EXPECT_EQ(LanguageTable::SystemLocale(), "ko_KR.UTF-8");
    EXPECT_EQ(table_.GetLanguageCodeOfSystem(), 2);
    {
        // LC_ALL beats the Korean LANG while this block lasts; leaving the block removes it again
        // before the next check.
        ScopedEnv override("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(table_.GetLanguageCodeOfSystem(), 3);
    }
    // Two objects now guard LANG. They are destroyed in reverse order, so this one brings back the
    // Korean value and the earlier one then restores the original.
    ScopedEnv none("LANG", nullptr);
    EXPECT_EQ(table_.GetLanguageCodeOfSystem(), 1);
}

TEST(LanguageTable, HeaderOnlyTableFailsWithTheWarningLine) {
    LanguageTable table;
    LogLines log;
    EXPECT_FALSE(LoadText(table, "Code,Language,EnumString,Enable\n", "LanguageTbl"));
    EXPECT_EQ(log.CountContaining("[Err!] Csv Data to List Warning filename:LanguageTbl, line0, errMsg:"), 1)
        << log.All();
    EXPECT_TRUE(log.Has("Impt", "file:LanguageTbl, lines:0/0, failure")) << log.All();
    EXPECT_EQ(table.Count(), 0);
    // With no rows at all, even a locale with a known name gets 1.
    EXPECT_EQ(table.GetLanguageCodeBySystemLanguage("ko_KR.UTF-8"), 1);
}

}  // namespace
