/*
 * Loads small tables into a TextManager and checks what its lookups give back for known, unknown,
 * repeated and failing input. A LanguageTable comes first: it maps the column headings of the text
 * table to language codes, and those codes are what GetText is asked with. Keys are split at their
 * dots into a tree of nodes, and a lookup that finds no texts for its key answers with the key
 * itself. The shared fixture loads the languages before each test, while the last two tests build
 * their own objects.
 */
#include "data/TextManager.h"

#include <gtest/gtest.h>

#include "LoadText.h"
#include "LogLines.h"
#include "data/LanguageTable.h"

namespace {

// The headings of the text tables match the EnumString column, not the Language column: a heading
// reads "Korean", never "한국어".
constexpr const char* kLanguages =
    "Code,Language,EnumString,Enable\n"
    "1,English,English,True\n"
    "2,한국어,Korean,True\n"
    "3,Français,French,True\n";

class TextManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        LogLines quiet;
        ASSERT_TRUE(LoadText(languages_, kLanguages, "LanguageTbl"));
    }
    // Texts are separated by tabs, while the language table above uses the reader's default
    // separator.
    bool Load(const std::string& text) { return LoadText(texts_, text, "TextTbl", CsvReader::CSO_Tab); }

    LanguageTable languages_;
    // Must stay below languages_: members are built in declaration order, and this one is given a
    // reference to the table. The table is still empty at that moment and is filled in SetUp.
    TextManager texts_{languages_};
};

TEST_F(TextManagerTest, LoadsEveryLanguageColumnAndLogsTheSummary) {
    LogLines log;
    ASSERT_TRUE(
        Load("KeyString\tEnglish\tKorean\tFrench\n"
             "ui.mainmenu.easy\tEasy\t쉬움\tFacile\n"
             "\tskipped\t\t\n"
             "// a comment row\n"
             "ui.mainmenu.hard\tHard, really\t어려움\t\n"));
    // Four rows follow the heading, but the one with an empty key and the comment row are not
    // counted, which leaves 2.
    EXPECT_TRUE(log.Has("Impt", "file:TextTbl, lines:2, success")) << log.All();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(texts_.GetText(1, "ui.mainmenu.easy"), "Easy");
    EXPECT_EQ(texts_.GetText(2, "ui.mainmenu.easy"), "쉬움");
    EXPECT_EQ(texts_.GetText(3, "ui.mainmenu.easy"), "Facile");
    EXPECT_EQ(texts_.GetText(1, "ui.mainmenu.hard"), "Hard, really");  // commas are text in this table
    // A loaded key with an empty cell gives an empty text, not the key. Only a key or code without
    // an entry gives the key back.
    EXPECT_EQ(texts_.GetText(3, "ui.mainmenu.hard"), "");
}

TEST_F(TextManagerTest, KeysWithoutTextsGiveTheKeyBack) {
    ASSERT_TRUE(Load("KeyString\tEnglish\nui.mainmenu.easy\tEasy\n"));
    // This is only the front part of a loaded key, so its node exists in the tree but carries no
    // text list. The next key runs one segment past the loaded one.
    EXPECT_EQ(texts_.GetText(1, "ui.mainmenu"), "ui.mainmenu");
    EXPECT_EQ(texts_.GetText(1, "ui.mainmenu.easy.x"), "ui.mainmenu.easy.x");
    EXPECT_EQ(texts_.GetText(1, "nothing.here"), "nothing.here");
    EXPECT_EQ(texts_.GetText(1, ""), "");
    EXPECT_EQ(texts_.FindTextList("ui.mainmenu"), nullptr);
    ASSERT_NE(texts_.FindTextList("ui.mainmenu.easy"), nullptr);
}

struct CodeCase {
    int code;
    std::string text;
};

class TextManagerCodes : public TextManagerTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(TextManagerCodes, CodeOutsideTheListGivesTheKey) {
    ASSERT_TRUE(Load("KeyString\tEnglish\tKorean\tFrench\nui.x\tX\tㅋ\tiks\n"));
    EXPECT_EQ(texts_.GetText(GetParam().code, "ui.x"), GetParam().text);
}

// The table has codes 1 to 3, so 0 and 4 are the nearest misses on either side.
INSTANTIATE_TEST_SUITE_P(Codes, TextManagerCodes,
                         testing::Values(CodeCase{0, "ui.x"}, CodeCase{-1, "ui.x"}, CodeCase{1, "X"},
                                         CodeCase{3, "iks"}, CodeCase{4, "ui.x"}, CodeCase{99, "ui.x"}));

TEST_F(TextManagerTest, LineBreakMarker) {
    ASSERT_TRUE(Load("KeyString\tEnglish\nui.two\tLine one[[br]]Line two[[br]]\n"));
    EXPECT_EQ(texts_.GetText(1, "ui.two"), "Line one\r\nLine two\r\n");
}

TEST_F(TextManagerTest, KeysAreCaseSensitiveAndEmptySegmentsCount) {
    ASSERT_TRUE(Load("KeyString\tEnglish\nUI.X\tupper\nui.x\tlower\nui..x\tgap\n"));
    EXPECT_EQ(texts_.GetText(1, "UI.X"), "upper");
    EXPECT_EQ(texts_.GetText(1, "ui.x"), "lower");
    // The empty middle segment is a node of its own, so this key does not collapse into "ui.x".
    EXPECT_EQ(texts_.GetText(1, "ui..x"), "gap");
    EXPECT_EQ(texts_.GetText(1, "Ui.x"), "Ui.x");
}

TEST_F(TextManagerTest, RepeatedKeyOverwritesOnlyTheLanguagesItHas) {
    ASSERT_TRUE(
        Load("KeyString\tEnglish\tKorean\tFrench\n"
             "ui.ok\tOK\t확인\tOK\n"
             "ui.ok\tOkay\t\t\n"));
    EXPECT_EQ(texts_.GetText(1, "ui.ok"), "Okay");
    // The second row has empty Korean and French cells, and these do not erase what the first row
    // stored.
    EXPECT_EQ(texts_.GetText(2, "ui.ok"), "확인");
    EXPECT_EQ(texts_.GetText(0, "ui.ok"), "ui.ok");
}

TEST_F(TextManagerTest, MissingLanguageColumnLeavesThatLanguageEmpty) {
    LogLines log;
    ASSERT_TRUE(Load("KeyString\tEnglish\tGerman\nui.ok\tOK\tJa\n"));
    // Korean is in the language table but has no column here, so it reads as empty. The German
    // column has no language to go to, and the load still succeeds.
    EXPECT_EQ(texts_.GetText(2, "ui.ok"), "");
    EXPECT_EQ(texts_.GetText(1, "ui.ok"), "OK");
    EXPECT_TRUE(log.Has("Impt", "file:TextTbl, lines:1, success"));
}

TEST_F(TextManagerTest, EmptyReaderFailsWithoutALine) {
    LogLines log;
    EXPECT_FALSE(Load("KeyString\tEnglish\n"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TextManager, LanguageCodeOutsideTheTextListStopsTheTable) {
    LanguageTable languages;
    {
        LogLines quiet;
        ASSERT_TRUE(LoadText(
            languages, "Code,Language,EnumString,Enable\n1,English,English,True\n5,Suomi,Finnish,True\n",
            "LanguageTbl"));
    }
    TextManager texts(languages);
    LogLines log;
    // With two languages, code 5 lies outside the text list. Row a.b passes because its Finnish
    // cell is empty. Row c.d stores "C" and then fails on "See", so e.f is never read. The error
    // names line1, counting from zero, and the summary counts the one finished row.
    EXPECT_FALSE(LoadText(texts, "KeyString\tEnglish\tFinnish\na.b\tA\t\nc.d\tC\tSee\ne.f\tE\tEe\n",
                          "TextTbl", CsvReader::CSO_Tab));
    EXPECT_EQ(log.CountContaining("[Err!] Csv Data to List Warning filename:TextTbl, line1, errMsg:"), 1)
        << log.All();
    EXPECT_TRUE(log.Has("Impt", "file:TextTbl, lines:1, failure")) << log.All();
    // What was read before the failure stays usable.
    EXPECT_EQ(texts.GetText(1, "a.b"), "A");
    EXPECT_EQ(texts.GetText(1, "c.d"), "C");
    EXPECT_EQ(texts.GetText(1, "e.f"), "e.f");
}

TEST(TextManagerNodes, TreeOperations) {
    TextManager::TextKeyNode root("root");
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(root.GetChild("ui"), nullptr);
    // The unique_ptr hands the child to its parent, and the returned raw pointer stays usable as
    // long as root lives.
    TextManager::TextKeyNode* ui = root.AddChild(std::make_unique<TextManager::TextKeyNode>("ui", &root));
    EXPECT_EQ(root.GetChild("ui"), ui);
    EXPECT_EQ(ui->Parent(), &root);
    EXPECT_EQ(ui->PartKey(), "ui");
    EXPECT_EQ(ui->GetTextList(), nullptr);
    TextManager::TextList& list = ui->CreateTextList(4);
    EXPECT_EQ(list.textList_.size(), 4u);
    list.textList_[2] = "two";
    EXPECT_EQ(&ui->CreateTextList(9), &list);  // the existing list is kept
    EXPECT_EQ(ui->GetTextList()->GetText(2), "two");
}

}  // namespace
