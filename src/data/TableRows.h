#pragma once
// What every table loader does the same way: the names of an enum column (a cell read back into
// its value by the value's own name, an unknown name giving the type's None), and the reading of
// the rows with the log lines every table writes.
//
//   FillNames(typeDic_, {ItemType::ShowNext, ItemType::Etc});
//   const bool ok = ReadRows(cr, filename, [&] { ... cr["Id"] ... }, [&] { return list.size(); });
//   LogRowsRead(filename, std::to_string(list.size()), ok);

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

class CsvReader;

// An enum column's names and their values.
template <class E>
using NameDic = std::map<std::string, E, std::less<>>;

template <class E>
void FillNames(NameDic<E>& dic, std::initializer_list<E> values) {
    dic.clear();
    for (E value : values) dic.emplace(ToString(value), value);
}

// The value named `text`; E::None for a name the column does not know.
template <class E>
E FindName(const NameDic<E>& dic, std::string_view text) {
    const auto it = dic.find(text);
    return it == dic.end() ? E::None : it->second;
}

// Calls `row` on every row of `cr`, from the one it stands on. A failure of the reader (a cell
// that is not a number, a missing column) ends the reading with an error line naming the table,
// `rowsSoFar()` and the reason, and gives false; the rows read before it are kept.
bool ReadRows(CsvReader& cr, std::string_view filename, const std::function<void()>& row,
              const std::function<size_t()>& rowsSoFar);

// The closing line every table writes: "file:NAME, lines:LINES, success" (or "failure").
void LogRowsRead(std::string_view filename, std::string_view lines, bool ok);
