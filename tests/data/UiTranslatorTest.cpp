/*
 * Checks the order in which a text is looked for: the language asked for, then the default
 * language, then the key itself. A code of 0 asks for the chosen language. The short form of
 * GetString works on a source shared by the whole process, so the fixture binds it before each
 * test and unbinds it afterwards. The long form takes the table and both languages as arguments.
 */
#include "data/UiTranslator.h"

#include <gtest/gtest.h>

#include "LoadText.h"
#include "LogLines.h"
#include "data/LanguageTable.h"
#include "data/TextManager.h"

namespace {

class UiTranslatorTest : public testing::Test {
  protected:
    void SetUp() override {
        LogLines quiet;
        ASSERT_TRUE(
            LoadText(languages_,
                     "Code,Language,EnumString,Enable\n1,English,English,True\n2,日本語,Japanese,True\n"
                     "3,Español,Spanish,True\n",
                     "LanguageTbl"));
        ASSERT_TRUE(LoadText(texts_,
                             "KeyString\tEnglish\tJapanese\tSpanish\n"
                             "ui.ok\tOK\tOK\tVale\n"
                             "ui.only.english\tGold\t\t\n"
                             "ui.only.spanish\t\t\tOro\n",
                             "TextTbl", CsvReader::CSO_Tab));
        // The chosen language is asked for through a function, so a test can change language_
        // after binding. The default language stays 1.
        UiTranslator::SetSource({&texts_, [this] { return language_; }, [] { return 1; }});
    }
    // The source points into this fixture, so it must be cleared before the members are destroyed.
    void TearDown() override { UiTranslator::SetSource({}); }

    LanguageTable languages_;
    TextManager texts_{languages_};
    int language_ = 3;
};

TEST_F(UiTranslatorTest, ZeroMeansTheChosenLanguage) {
    EXPECT_EQ(UiTranslator::GetString("ui.ok", 0), "Vale");
    language_ = 2;
    EXPECT_EQ(UiTranslator::GetString("ui.ok", 0), "OK");
    EXPECT_EQ(UiTranslator::GetString("ui.ok", 3), "Vale");
}

TEST_F(UiTranslatorTest, FallsBackToTheDefaultLanguageThenToTheKey) {
    EXPECT_EQ(UiTranslator::GetString("ui.only.english", 0), "Gold");
    language_ = 2;
    // Japanese is empty here and so is English, the default. The Spanish text is not tried.
    EXPECT_EQ(UiTranslator::GetString("ui.only.spanish", 0), "ui.only.spanish");
    EXPECT_EQ(UiTranslator::GetString("ui.unknown", 0), "ui.unknown");
    EXPECT_EQ(UiTranslator::GetString("ui.only", 0), "ui.only");
}

// A stored language code the table does not have reads as the default language on every screen.
TEST_F(UiTranslatorTest, ALanguageCodeOutsideTheTableActsAsTheDefaultLanguage) {
    for (int stored : {4, 99, -1, 2147483647}) {
        language_ = stored;
        EXPECT_EQ(UiTranslator::GetString("ui.ok", 0), "OK") << stored;
        EXPECT_EQ(UiTranslator::GetString("ui.only.english", 0), "Gold") << stored;
        EXPECT_EQ(UiTranslator::GetString("ui.ok", stored), "OK") << stored;
    }
    EXPECT_EQ(UiTranslator::GetString(texts_, "ui.ok", 7, 3, 3), "Vale");
}

TEST_F(UiTranslatorTest, ExplicitTableAndCodes) {
    EXPECT_EQ(UiTranslator::GetString(texts_, "ui.only.spanish", 0, 3, 1), "Oro");
    EXPECT_EQ(UiTranslator::GetString(texts_, "ui.only.english", 2, 3, 1), "Gold");
    // The codes are the one asked for, the chosen one and the default. English (1) and Japanese
    // (2) are both empty, so the key comes back although the chosen Spanish has "Oro": an explicit
    // code bypasses the chosen language.
    EXPECT_EQ(UiTranslator::GetString(texts_, "ui.only.spanish", 1, 3, 2), "ui.only.spanish");
}

TEST(UiTranslatorUnbound, GivesTheKeyBack) {
    UiTranslator::SetSource({});
    EXPECT_EQ(UiTranslator::GetString("ui.ok", 0), "ui.ok");
}

}  // namespace
