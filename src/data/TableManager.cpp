/*
 * Runs every table through one path: load the text resource, parse it into a CsvReader, and let
 * the table take its rows. Each step's failure is logged and ends only that table's load, so the
 * tables after it still get their turn.
 */
#include "data/TableManager.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/io/Log.h"
#include "engine/io/Resources.h"

void TableManager::LoadTables() {
    LoadFromTextResource(levelTable_, "LevelTbl", CsvReader::CSO_Default);
    LoadFromTextResource(itemTable_, "ItemTbl", CsvReader::CSO_Default);
    LoadFromTextResource(questTable_, "QuestTbl", CsvReader::CSO_Default);
    // Has to come before the text table, which sizes its lists by the number of languages and
    // finds its columns by their names. Without languages a text list would hold nothing but its
    // key.
    LoadFromTextResource(languageTable_, "LanguageTbl", CsvReader::CSO_Default);
    LoadFromTextResource(textManager_, "TextTbl", CsvReader::CSO_Tab);
}

void TableManager::LoadFromTextResource(ITableLoader& tblLoader, std::string_view filename,
                                        CsvReader::ColumnSeparatorOption cso) {
    // A fresh reader per call, so no rows or column names carry over from one table to the next.
    CsvReader cr;
    // A table the game does not ship simply stays empty; its lookups give nothing.
    const std::optional<std::string> text = engine::Resources::Load(filename);
    if (text) {
        if (!cr.ReadFromText(*text, cso)) {
            engine::Log::Error(
                fmt::format("CsvReader.ReadFromText() cannot read the table text, filename:{0}", filename));
        } else if (tblLoader.LoadFromCsvReader(cr, filename)) {
            engine::Log::Info(fmt::format("CsvReader.ReadFromText() filename:{0}", filename));
        } else {
            engine::Log::Error(fmt::format("LoadFromCsvReader(..., {0}", filename));
        }
    }
    cr.Clear();
}
