#pragma once
// Feeds a table text to a loader the way the table manager does: one fresh reader per table.

#include <string_view>

#include "data/CsvReader.h"
#include "data/ITableLoader.h"

inline bool LoadText(ITableLoader& loader, std::string_view text, std::string_view filename,
                     CsvReader::ColumnSeparatorOption cso = CsvReader::CSO_Default) {
    CsvReader cr;
    if (!cr.ReadFromText(text, cso)) return false;
    const bool ok = loader.LoadFromCsvReader(cr, filename);
    cr.Clear();
    return ok;
}
