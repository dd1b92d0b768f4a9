/*
 * Runs a loader's row callback over a CSV reader and writes the log lines, turning an exception
 * from the callback or the reader into a false result.
 */
#include "data/TableRows.h"

#include <exception>

#include <fmt/format.h>

#include "data/CsvReader.h"
#include "kestrel/util/LogWrapper.h"

bool ReadRows(CsvReader& cr, std::string_view filename, const std::function<void()>& row,
              const std::function<size_t()>& rowsSoFar) {
    try {
        // The callback runs before Next, so the reader must already stand on a row and the caller
        // has to turn away an empty table first.
        do {
            row();
        } while (cr.Next());
    } catch (const std::exception& e) {
        LogWrapper::Instance().Logging(
            LT_Error, fmt::format("Csv Data to List Warning filename:{0}, line{1}, errMsg:{2}", filename,
                                  rowsSoFar(), e.what()));
        return false;
    }
    return true;
}

void LogRowsRead(std::string_view filename, std::string_view lines, bool ok) {
    LogWrapper::Instance().Logging(
        LT_Must, fmt::format("file:{0}, lines:{1}, {2}", filename, lines, ok ? "success" : "failure"));
}
