#pragma once
// A table that fills itself from the rows of a CsvReader. `filename` only names the table in
// log lines.

#include <string_view>

class CsvReader;

class ITableLoader {
  public:
    virtual ~ITableLoader() = default;
    // True when every row was read without a failure of the reader.
    [[nodiscard]] virtual bool LoadFromCsvReader(CsvReader& cr, std::string_view filename) = 0;
};
