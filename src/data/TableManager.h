#pragma once
// Owns the game's tables and fills them once at start-up from the text resources shipped with
// the game. A table that cannot be read is reported in the log and stays (partly) empty; the
// game goes on with what could be read.

#include <string_view>

#include "data/CsvReader.h"
#include "data/ItemTable.h"
#include "data/LanguageTable.h"
#include "data/LevelTable.h"
#include "data/QuestTable.h"
#include "data/TextManager.h"

class TableManager {
  public:
    TableManager() = default;
    TableManager(const TableManager&) = delete;
    TableManager& operator=(const TableManager&) = delete;

    // Levels, items, quests, languages, then texts: the text table has one column per language.
    void LoadTables();
    void LoadFromTextResource(ITableLoader& tblLoader, std::string_view filename,
                              CsvReader::ColumnSeparatorOption cso);

    const TextManager& TextTbl() const { return textManager_; }
    const LevelTable& LevelTbl() const { return levelTable_; }
    const ItemTable& ItemTbl() const { return itemTable_; }
    const QuestTable& QuestTbl() const { return questTable_; }
    const LanguageTable& LanguageTbl() const { return languageTable_; }

  private:
    // The language table comes first: the text table reads its rows.
    LanguageTable languageTable_;
    TextManager textManager_{languageTable_};
    LevelTable levelTable_;
    ItemTable itemTable_;
    QuestTable questTable_;
};
