/*
 * Loads all five tables through the manager from different fixture folders and checks both the
 * contents and what is reported. Two logs are watched side by side: the game's logger, where
 * loaders write summaries and conversion errors, and the platform log, where reads and failed
 * loads show up. Each test sets the folder and starts both captures before it loads, since nothing
 * written earlier would be seen. The cases go from good tables through broken and absent ones to a
 * table without content.
 */
#include "data/TableManager.h"

#include <gtest/gtest.h>

#include "LogLines.h"
#include "ResourceFolder.h"
#include "engine/io/Log.h"

namespace {

TEST(TableManager, LoadsEveryTableAndReportsEach) {
    ResourceFolder folder(FixtureFolder("good"));
    TableManager tables;
    LogLines log;
    engine::LogCapture platform;
    tables.LoadTables();

    EXPECT_TRUE(log.Has("Impt", "file:LevelTbl, lines:2/2, success")) << log.All();
    EXPECT_TRUE(log.Has("Impt", "file:ItemTbl, lines:1, success"));
    EXPECT_TRUE(log.Has("Impt", "file:QuestTbl, lines:1, success"));
    EXPECT_TRUE(log.Has("Impt", "file:LanguageTbl, lines:2/2, success"));
    EXPECT_TRUE(log.Has("Impt", "file:TextTbl, lines:1, success"));
    // One summary per table and nothing else, so a stray error line would fail here.
    EXPECT_EQ(log.Lines().size(), 5u) << log.All();
    for (const char* name : {"LevelTbl", "ItemTbl", "QuestTbl", "LanguageTbl", "TextTbl"}) {
        EXPECT_EQ(platform.Count(std::string("CsvReader.ReadFromText() filename:") + name), 1) << name;
    }

    // The fixture has two levels, so asking for level 5 is clamped to 2.
    EXPECT_EQ(tables.LevelTbl().GetLevelData(LevelDifficulty::Easy, 5)->level_, 2);
    EXPECT_EQ(tables.ItemTbl().GetItemData(1)->description_, "item.desc.a");
    EXPECT_EQ(tables.QuestTbl().GetQuestGroup(QuestType::LineAccum)->questList_.size(), 1u);
    EXPECT_EQ(tables.LanguageTbl().GetCode("German"), 2);
    // The expected text contains a comma, so the reader has to keep it within one cell.
    EXPECT_EQ(tables.TextTbl().GetText(1, "item.desc.a"), "See ahead, a bit");
    // The text lookup takes the language code, and 2 is the code the line above found for German.
    EXPECT_EQ(tables.TextTbl().GetText(2, "item.desc.a"), "Vorschau");
}

TEST(TableManager, BrokenTablesAreReportedAndTheRestIsKept) {
    ResourceFolder folder(FixtureFolder("broken"));
    TableManager tables;
    LogLines log;
    engine::LogCapture platform;
    tables.LoadTables();

    // Bad cells are reported by the conversion and read as zero.
    EXPECT_TRUE(
        log.Has("Err!", "ErrorInput string was not in a correct format., Convert To Int32 stringmany"))
        << log.All();
    EXPECT_TRUE(
        log.Has("Err!", "ErrorInput string was not in a correct format., Convert To float stringfast"));
    // One row of three is not kept, but the rows with bad cells are, as the two zero values below
    // show.
    EXPECT_TRUE(log.Has("Impt", "file:LevelTbl, lines:2/3, success"));
    EXPECT_EQ(tables.LevelTbl().GetLevelData(LevelDifficulty::Easy, 1)->lines_, 0);
    EXPECT_EQ(tables.LevelTbl().GetLevelData(LevelDifficulty::Hard, 1)->xSpeed_, 0.0f);

    // The missing item table leaves no trace but an empty table.
    EXPECT_EQ(log.CountContaining("ItemTbl"), 0);
    // Both logs are silent about the absent table, so only its zero count and null lookups give it
    // away.
    EXPECT_EQ(platform.Count("ItemTbl"), 0);
    EXPECT_EQ(tables.ItemTbl().Count(), 0);
    EXPECT_EQ(tables.ItemTbl().GetItemData(1), nullptr);

    // The repeated quest identifier keeps its first row; the bad boolean reads false.
    EXPECT_TRUE(log.Has(
        "Err!", "ErrorString 'yes' was not recognized as a valid Boolean., Convert To boolean stringyes"));
    EXPECT_TRUE(log.Has("Impt", "file:QuestTbl, lines:2, success"));
    EXPECT_EQ(tables.QuestTbl().GetQuestGroup(QuestType::ScoreEasy)->questList_.size(), 2u);
    // The value 500 belongs to the first row with identifier 2; the later one did not overwrite
    // it.
    EXPECT_EQ(tables.QuestTbl().GetQuestGroup(QuestType::ScoreEasy)->GetQuestData(2)->value_, 500);

    // The header-only language table fails; the game falls back to code 1.
    EXPECT_EQ(log.CountContaining("[Err!] Csv Data to List Warning filename:LanguageTbl, line0, errMsg:"), 1);
    EXPECT_TRUE(log.Has("Impt", "file:LanguageTbl, lines:0/0, failure"));
    // The failed load also appears once on the platform log, besides the two lines on the game's
    // logger.
    EXPECT_EQ(platform.Count("LoadFromCsvReader(..., LanguageTbl"), 1);
    EXPECT_EQ(tables.LanguageTbl().GetLanguageCodeBySystemLanguage("de_DE.UTF-8"), 1);

    // Without languages the text table still knows its keys and shows them.
    EXPECT_TRUE(log.Has("Impt", "file:TextTbl, lines:1, success"));
    // With no languages loaded there is no text for code 1, so the caller gets the key back
    // instead of an empty string.
    EXPECT_EQ(tables.TextTbl().GetText(1, "item.desc.a"), "item.desc.a");
}

TEST(TableManager, WithoutResourcesEveryTableStaysEmptyAndNothingIsLogged) {
    ResourceFolder folder(FixtureFolder("none"));
    TableManager tables;
    LogLines log;
    engine::LogCapture platform;
    tables.LoadTables();
    // Absent tables cause no message on either log and no failure in the manager; every lookup
    // then has to cope with empty tables.
    EXPECT_TRUE(log.Lines().empty()) << log.All();
    EXPECT_EQ(platform.Text(), "");
    EXPECT_TRUE(tables.LevelTbl().levelGroupList_.empty());
    EXPECT_EQ(tables.LanguageTbl().Count(), 0);
    // Even a key the table has never seen comes back as it is.
    EXPECT_EQ(tables.TextTbl().GetText(1, "ui.x"), "ui.x");
}

TEST(TableManager, EmptyTableReportsTheLoaderFailureOnThePlatformLog) {
    ResourceFolder folder(FixtureFolder("commentonly"));
    TableManager tables;
    LogLines log;
    engine::LogCapture platform;
    tables.LoadTables();
    // The item loader's failure is reported once on the platform log, while the game's logger gets
    // neither an error nor a summary.
    EXPECT_EQ(platform.Count("LoadFromCsvReader(..., ItemTbl"), 1) << platform.Text();
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
