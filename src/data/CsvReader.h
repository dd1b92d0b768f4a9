#pragma once
// Reads a game table: comma- or tab-separated text with one header row, "//" comment lines and
// blank lines. Every field stays text; the static conversions turn a field into a number, a
// boolean or a group of numbers and log at error level when the text does not fit.
//
// Reading the current row of a reader that holds no rows (or the column count without a header)
// throws std::out_of_range: the table loaders catch it and report the table as failed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/FloatThree.h"
#include "data/FloatTwo.h"
#include "data/IntThree.h"
#include "data/IntTwo.h"

class CsvReader {
  public:
    enum ColumnSeparatorOption : std::int32_t {
        CSO_Default = 0,  // tab and comma both separate
        CSO_Tab = 1,
        CSO_Comma = 2,
    };

    // Appends the rows of a table text; false only when there is no text at all (or when the
    // reader would hold more than 1 GB of text).
    [[nodiscard]] bool ReadFromText(std::optional<std::string_view> text,
                                    ColumnSeparatorOption cso = CSO_Default);
    // The same for a file read as UTF-8; false when it cannot be opened or read.
    [[nodiscard]] bool ReadFromFile(const std::string& filename, ColumnSeparatorOption cso = CSO_Default);
    void Clear();

    int Count() const { return static_cast<int>(records_.size()); }
    int ColumnCount() const;
    int CurrentIndex() const { return curIndex_; }

    void Front() { curIndex_ = 0; }
    bool Prev();
    bool Next();

    // Field of the current row; the empty text past the row's end or for an unknown column.
    // The view lasts until the reader reads again or is cleared.
    std::string_view Item(int idx) const;
    std::string_view Item(std::string_view name) const;
    std::string_view operator[](int idx) const { return Item(idx); }
    std::string_view operator[](std::string_view name) const { return Item(name); }

    // Header lookup without regard to letter case; -1 when absent.
    int GetColumnIndex(std::string_view name) const;
    const std::string& GetColumnName(int idx) const;

    void PrintAll() const;

    static bool ToBoolean(std::string_view str);
    static std::int32_t ToInt32(std::string_view str);
    static float ToSingle(std::string_view str);

    [[nodiscard]] static bool ToIntN(std::string_view str, IntTwo& value, std::string_view separators = ":");
    [[nodiscard]] static bool ToIntN(std::string_view str, IntThree& value,
                                     std::string_view separators = ":");
    [[nodiscard]] static bool ToFloatN(std::string_view str, FloatTwo& value,
                                       std::string_view separators = ":");
    [[nodiscard]] static bool ToFloatN(std::string_view str, FloatThree& value,
                                       std::string_view separators = ":");

    static void FillZero(IntTwo& value) { value = IntTwo(); }
    static void FillZero(IntThree& value) { value = IntThree(); }
    static void FillZero(FloatTwo& value) { value = FloatTwo(); }
    static void FillZero(FloatThree& value) { value = FloatThree(); }

  private:
    // One field of a data row: where its text lies in `text_`.
    struct FieldSpan {
        std::uint32_t offset;
        std::uint32_t length;
    };

    void ParseLine(std::string_view line, const bool (&isSeparator)[256]);
    void CheckCurrentRow() const;
    std::string_view Field(std::size_t row, int idx) const;

    std::optional<std::vector<std::string>> columns_;
    // The header in lower case, kept beside it so that lookups by name need no conversion.
    std::vector<std::string> lowerColumns_;
    // The records: the texts of every data field one after another, each field's place in it,
    // and the first field of each row. One block instead of a string per field keeps reading fast.
    std::string text_;
    std::vector<FieldSpan> fields_;
    std::vector<std::uint32_t> records_;
    int curIndex_ = 0;
    bool headerPending_ = true;
    // Sizes of the text being read, for reserving room up front.
    std::size_t expectedLines_ = 0;
    std::size_t maxFields_ = 0;
};
