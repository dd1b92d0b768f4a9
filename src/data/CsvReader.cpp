/*
 * Turns tab- or comma-separated text into rows of cells and converts cells to numbers, booleans
 * and small groups. ReadFromFile makes all line ends alike and hands over to ReadFromText, which
 * passes each line that is neither blank nor a comment to ParseLine. The cells of all rows lie in
 * one string, with spans marking the fields and an index marking where each row begins. Further
 * texts add their rows until Clear, while the header is replaced. Reading a cell goes through the
 * current row, and a cell that does not convert is logged and gives a default or false.
 */
#include "data/CsvReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "kestrel/util/LogWrapper.h"

namespace {

constexpr std::string_view kFormatError = "Input string was not in a correct format.";

void LogError(const std::string& message) {
    LogWrapper::Instance().Logging(LT_Error, message);
}

// The blanks a number may carry around it in a cell.
bool IsNumberBlank(char c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimNumberBlanks(std::string_view s) {
    while (!s.empty() && IsNumberBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsNumberBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Length of the white-space character (ASCII or one of the Unicode spaces, UTF-8 encoded) that
// starts `s`, or 0. Used only to decide whether a line is blank or a comment.
std::size_t LeadingSpaceLength(std::string_view s) {
    if (s.empty()) return 0;
    // Unsigned, because a plain char may be signed and a byte such as 0xC2 would then compare as
    // negative.
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 == ' ' || (b0 >= '\t' && b0 <= '\r')) return 1;
    if (b0 == 0xC2 && s.size() >= 2) {
        const auto b1 = static_cast<unsigned char>(s[1]);
        if (b1 == 0x85 || b1 == 0xA0) return 2;  // next line, no-break space
    }
    if (s.size() >= 3) {
        const auto b1 = static_cast<unsigned char>(s[1]);
        const auto b2 = static_cast<unsigned char>(s[2]);
        if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;  // ogham space mark
        // Covers U+2000 to U+200A, the line and paragraph separators and the narrow no-break
        // space. The range needs no lower bound, as a UTF-8 continuation byte is at least 0x80.
        if (b0 == 0xE2 && b1 == 0x80 && (b2 <= 0x8A || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return 3;
        if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;  // medium mathematical space
        if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;  // ideographic space
    }
    return 0;
}

std::size_t TrailingSpaceLength(std::string_view s) {
    if (s.empty()) return 0;
    // The tail must be one space of exactly the length tried. For E3 80 80 the last byte and the
    // last two bytes do not match, and all three do.
    for (std::size_t len : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        if (s.size() >= len && LeadingSpaceLength(s.substr(s.size() - len)) == len) return len;
    }
    return 0;
}

// Spaces before the slashes do not matter, so an indented comment is dropped too.
bool IsBlankOrComment(std::string_view line) {
    while (std::size_t n = LeadingSpaceLength(line)) line.remove_prefix(n);
    while (std::size_t n = TrailingSpaceLength(line)) line.remove_suffix(n);
    return line.empty() || line.starts_with("//");
}

std::string_view StripByteOrderMark(std::string_view text) {
    // Left in place, the mark would become part of the first column name and a lookup by that name
    // would miss.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    // Goes on behind each hit, so replaced text is not searched again. The text to find must not
    // be empty, or the search would never advance.
    for (std::size_t hit = s.find(from); hit != std::string::npos; hit = s.find(from, pos)) {
        out.append(s, pos, hit - pos);
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    s = std::move(out);
}

// A doubled quote stands for one quote; any other quote only wraps the field and goes.
std::string CleanQuotes(std::string_view text) {
    std::string field(text);
    // The placeholder carries doubled quotes past the removal of the single ones: "say ""hi"""
    // becomes "say @@@@hi@@@@", then say @@@@hi@@@@, then say "hi".
    ReplaceAll(field, "\"\"", "@@@@");
    std::erase(field, '"');
    ReplaceAll(field, "@@@@", "\"");
    return field;
}

// Tests only the first byte, so it may say yes to a character that is no space, but it must not
// say no to one that is. A lead byte added to LeadingSpaceLength has to be added here as well.
bool MayStartWithSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xC2 || (c >= 0xE1 && c <= 0xE3);
}

// Most lines start with a cell, which settles the question at the first byte.
bool IsKept(std::string_view line) {
    if (line.empty()) return false;
    // A line that starts with a visible character cannot be blank, so only the comment test is
    // left.
    if (!MayStartWithSpace(static_cast<unsigned char>(line.front()))) return !line.starts_with("//");
    return !IsBlankOrComment(line);
}

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    // Bytes outside A to Z stay as they are, which leaves UTF-8 letters intact.
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    // Given both ends, std::equal also returns false for texts of different length.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Parsers: each gives the value, or the description of why the text is not one.
struct ParseError {
    // Points only at string literals, so it stays valid after the parser has returned.
    std::string_view description;
};

// Writes to out only on success, so a failed parse leaves the caller's value alone.
bool ParseInt32(std::string_view str, std::int32_t& out, ParseError& err) {
    std::string_view s = TrimNumberBlanks(str);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) {
        err.description = kFormatError;
        return false;
    }
    std::int64_t magnitude = 0;
    bool overflow = false;
    for (char c : s) {
        if (c < '0' || c > '9') {
            err.description = kFormatError;
            return false;
        }
        // After an overflow the digits are still checked but no longer added up. So 99999999999x
        // counts as badly formed rather than too large, and the 64-bit sum cannot overflow itself.
        if (!overflow) {
            magnitude = magnitude * 10 + (c - '0');
            // One more than the largest Int32 is let through, because -2147483648 is valid; the
            // check after the loop refuses 2147483648 without the minus.
            if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) overflow = true;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (overflow || value > std::numeric_limits<std::int32_t>::max()) {
        err.description = "Value was either too large or too small for an Int32.";
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

// Decimal with "." as point, optional sign and exponent: [+-] (d+[.d*] | .d+) [(e|E)[+-]d+].
bool ParseSingle(std::string_view str, float& out, ParseError& err) {
    std::string_view s = TrimNumberBlanks(str);
    // std::from_chars accepts no leading plus, so it is removed here, and remembered so that +-1
    // is still refused.
    bool plus = false;
    if (!s.empty() && s.front() == '+') {
        plus = true;
        s.remove_prefix(1);
    }
    std::size_t i = 0;
    if (!plus && i < s.size() && s[i] == '-') ++i;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i - from;
    };
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // One digit on either side of the point is enough: 5. and .5 pass, a lone point does not.
    bool ok = mantissa > 0;
    if (ok && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        ok = digits() > 0;
    }
    // Checking the form by hand keeps out words such as inf and nan, which std::from_chars would
    // accept.
    if (!ok || i != s.size()) {
        err.description = kFormatError;
        return false;
    }
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // A decimal too small for a float is valid and rounds to zero (keeping its sign); only one
        // too large for it is an error.
        const std::string text(s);
        // The error is the same for both directions, so the wider type tells them apart: 1e-50
        // becomes 0, 1e50 is refused. The copy is there because strtod needs a terminated string.
        const double wide = std::strtod(text.c_str(), nullptr);
        if (std::fabs(wide) <= 1.0) {
            out = std::signbit(wide) ? -0.0f : 0.0f;
            return true;
        }
        err.description = "Value was either too large or too small for a Single.";
        return false;
    }
    if (ec != std::errc() || ptr != s.data() + s.size()) {
        err.description = kFormatError;
        return false;
    }
    out = value;
    return true;
}

// There is one part more than there are separators, so 1,,3 gives three parts with an empty one in
// the middle. The parts are views into str and last only as long as its text.
std::vector<std::string_view> SplitParts(std::string_view str, std::string_view separators) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < str.size(); ++i) {
        if (separators.find(str[i]) != std::string_view::npos) {
            parts.push_back(str.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(str.substr(start));
    return parts;
}

// Fills the components in order; a failing component leaves the earlier ones set.
template <class T, class Parse>
bool ToGroup(std::string_view str, std::string_view separators, std::initializer_list<T*> components,
             std::string_view messageFormat, Parse parse) {
    if (str.empty()) return false;
    const std::vector<std::string_view> parts = SplitParts(str, separators);
    // Empty text and too few parts fail without a log line and change nothing. Surplus parts are
    // ignored, so 1,2,3 read into two components gives 1 and 2.
    if (parts.size() < components.size()) return false;
    std::size_t index = 0;
    for (T* component : components) {
        ParseError err;
        if (!parse(parts[index++], *component, err)) {
            // The format arrives as a parameter, so fmt cannot check it at compile time. The
            // callers use {0} for the text and {1} for the reason.
            LogError(fmt::format(fmt::runtime(messageFormat), str, err.description));
            return false;
        }
    }
    return true;
}

}  // namespace

bool CsvReader::ReadFromText(std::optional<std::string_view> text, ColumnSeparatorOption cso) {
    if (!text) {
        LogError(fmt::format("CsvReader.ReadFromText() text: {0}, \nexception msg:{1}", "",
                             "the text is missing"));
        return false;
    }
    bool isSeparator[256] = {};
    // One lookup per character instead of comparisons. The default option marks both the tab and
    // the comma as separators.
    isSeparator[static_cast<unsigned char>('\t')] = cso != CSO_Comma;
    isSeparator[static_cast<unsigned char>(',')] = cso != CSO_Tab;

    const std::string_view body = StripByteOrderMark(*text);
    // Field places are kept in 32 bits; a table beyond 1 GB is no table of ours.
    constexpr std::size_t kMaxText = std::size_t{1} << 30;
    // The inner minimum keeps the unsigned subtraction from wrapping below zero.
    if (body.size() > kMaxText - std::min(text_.size(), kMaxText)) {
        LogError(fmt::format("CsvReader.ReadFromText() text: {0}, \nexception msg:{1}", body.substr(0, 80),
                             "the table is larger than 1 GB"));
        return false;
    }
    // Set only after the checks, so a refused text leaves the reader as it was. If no line of the
    // text is kept, the old header stays.
    headerPending_ = true;
    text_.reserve(text_.size() + body.size());
    // One more than the line feeds, for a last line without one. Blank and comment lines count
    // too, so this is an upper limit.
    const std::size_t lineCount = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')) + 1;
    records_.reserve(records_.size() + lineCount);
    expectedLines_ = lineCount;
    // Each cell after the first of a line costs a separator byte, so bytes plus lines bounds the
    // cells: a,b and 1,2 on two lines make 7 + 2 = 9 for 4 real cells.
    maxFields_ = body.size() + lineCount;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t lf = body.find('\n', start);
        if (lf == std::string_view::npos) lf = body.size();
        std::string_view line = body.substr(start, lf - start);
        // A carriage return goes only when a line feed follows it.
        if (lf < body.size() && line.ends_with('\r')) line.remove_suffix(1);
        if (IsKept(line)) ParseLine(line, isSeparator);
        start = lf + 1;
    }
    return true;
}

bool CsvReader::ReadFromFile(const std::string& filename, ColumnSeparatorOption cso) {
    const auto fail = [&](std::string_view why) {
        LogError(fmt::format("CsvReader.ReadFromFile() filename:{0}, exception msg:{1}", filename, why));
        return false;
    };
    std::error_code ec;
    // Opening a folder as a file can succeed on some systems, so it is refused by name first. A
    // missing path passes this test and fails at the opening.
    if (std::filesystem::is_directory(filename, ec)) return fail("the path is a folder");
    std::ifstream in(filename, std::ios::binary);
    if (!in) return fail("the file cannot be opened");
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("the file cannot be read");

    // A file line ends at a carriage return, a line feed, or both together: make them all line
    // feeds and read the text.
    std::string lines;
    lines.reserve(content.size());
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\r') {
            lines += '\n';
            // Skips the second half of a pair, which would otherwise add an empty line.
            if (i + 1 < content.size() && content[i + 1] == '\n') ++i;
        } else {
            lines += content[i];
        }
    }
    return ReadFromText(lines, cso);
}

// Quotes do not shield a separator: the line is cut at each one, and the quotes are cleaned from
// the single cells afterwards.
void CsvReader::ParseLine(std::string_view line, const bool (&isSeparator)[256]) {
    const auto isSep = [&](char c) { return isSeparator[static_cast<unsigned char>(c)]; };
    if (headerPending_) {
        // The first kept line of each text is its header and replaces any earlier one.
        headerPending_ = false;
        std::vector<std::string> header;
        std::size_t from = 0;
        // Runs one step past the end so that the last cell is closed like the others.
        for (std::size_t i = 0; i <= line.size(); ++i) {
            if (i == line.size() || isSep(line[i])) {
                header.emplace_back(line.substr(from, i - from));
                from = i + 1;
            }
        }
        lowerColumns_.clear();
        // Lower-case copies for the lookup by name, at the same indexes as columns_.
        for (const std::string& cell : header) lowerColumns_.push_back(ToLowerAscii(cell));
        // Room for full rows, but never more than the text could hold: a wide header over short
        // rows must not reserve a fortune.
        fields_.reserve(fields_.size() + std::min(expectedLines_ * header.size(), maxFields_));
        columns_ = std::move(header);
        return;
    }
    // Only the start of a row is stored; it ends where the next row begins or, for the last one,
    // at the end of fields_.
    records_.push_back(static_cast<std::uint32_t>(fields_.size()));
    const std::size_t base = text_.size();
    // The line is a view of the caller's text, which may be gone after the read, so the reader
    // keeps its own copy.
    text_.append(line);
    const char* data = text_.data() + base;
    std::size_t from = 0;
    bool quoted = false;
    const auto addField = [&](std::size_t end) {
        FieldSpan span{static_cast<std::uint32_t>(base + from), static_cast<std::uint32_t>(end - from)};
        if (quoted) {
            // Cleaning only ever shortens a field, so the clean text fits where the raw text was.
            const std::string clean = CleanQuotes(std::string_view(text_).substr(span.offset, span.length));
            // Overwrites as many characters as it inserts, so nothing behind the cell moves. A
            // quoted ab at offset 10 takes 4 bytes; afterwards its span is offset 10, length 2,
            // and the two bytes left over are never referred to.
            text_.replace(span.offset, clean.size(), clean);
            span.length = static_cast<std::uint32_t>(clean.size());
            // Changing the string invalidates pointers into it, and the loop below goes on reading
            // through this one.
            data = text_.data() + base;
        }
        fields_.push_back(span);
        from = end + 1;
        quoted = false;
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = data[i];
        if (isSep(c)) {
            addField(i);
        } else if (c == '"') {
            quoted = true;
        }
    }
    // No separator closes the last cell. A line that ends with one therefore gets an empty cell at
    // its end.
    addField(line.size());
}

void CsvReader::Clear() {
    text_.clear();
    fields_.clear();
    records_.clear();
    // Until another header is read, ColumnCount throws.
    columns_.reset();
    lowerColumns_.clear();
    curIndex_ = 0;
}

int CsvReader::ColumnCount() const {
    if (!columns_) throw std::out_of_range("the reader has no header row");
    return static_cast<int>(columns_->size());
}

bool CsvReader::Prev() {
    if (curIndex_ <= 0) return false;
    --curIndex_;
    return true;
}

// After Clear the reader already stands on row 0, so a caller handles the current row first and
// then moves on.
bool CsvReader::Next() {
    if (curIndex_ >= Count() - 1) return false;
    ++curIndex_;
    return true;
}

void CsvReader::CheckCurrentRow() const {
    // This also catches an empty reader, where the index is 0 but there is no row 0.
    if (curIndex_ < 0 || curIndex_ >= Count()) {
        throw std::out_of_range(
            fmt::format("row {} does not exist, the reader holds {} rows", curIndex_, Count()));
    }
}

std::string_view CsvReader::Field(std::size_t row, int idx) const {
    const std::size_t first = records_[row];
    const std::size_t end = row + 1 < records_.size() ? records_[row + 1] : fields_.size();
    // A row may be shorter than the header, so a place beyond its end reads as empty. The -1 that
    // GetColumnIndex gives for an unknown name ends here too. The row itself is not checked;
    // callers do that first.
    if (idx < 0 || static_cast<std::size_t>(idx) >= end - first) return {};
    const FieldSpan& span = fields_[first + static_cast<std::size_t>(idx)];
    return std::string_view(text_).substr(span.offset, span.length);
}

// The result is a view into text_, so it must be copied if it is to outlive the next read or
// Clear.
std::string_view CsvReader::Item(int idx) const {
    CheckCurrentRow();
    return Field(static_cast<std::size_t>(curIndex_), idx);
}

std::string_view CsvReader::Item(std::string_view name) const {
    CheckCurrentRow();
    return Field(static_cast<std::size_t>(curIndex_), GetColumnIndex(name));
}

int CsvReader::GetColumnIndex(std::string_view name) const {
    if (name.empty()) return -1;
    // If a name occurs twice, the first column wins.
    for (std::size_t i = 0; i < lowerColumns_.size(); ++i) {
        if (EqualsIgnoreCaseAscii(lowerColumns_[i], name)) return static_cast<int>(i);
    }
    return -1;
}

const std::string& CsvReader::GetColumnName(int idx) const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::string empty;
    if (!columns_ || idx < 0 || static_cast<std::size_t>(idx) >= columns_->size()) return empty;
    return (*columns_)[static_cast<std::size_t>(idx)];
}

void CsvReader::PrintAll() const {
    std::string out = "Columns:\n";
    if (columns_) {
        for (const std::string& cell : *columns_) out += fmt::format("{0},", cell);
    }
    for (std::size_t row = 0; row < records_.size(); ++row) {
        out += '\n';
        const std::size_t end = row + 1 < records_.size() ? records_[row + 1] : fields_.size();
        for (std::size_t f = records_[row]; f < end; ++f) {
            out += fmt::format("{0},", std::string_view(text_).substr(fields_[f].offset, fields_[f].length));
        }
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

bool CsvReader::ToBoolean(std::string_view str) {
    if (str.empty()) return false;
    const std::string_view s = TrimNumberBlanks(str);
    if (EqualsIgnoreCaseAscii(s, "true")) return true;
    if (EqualsIgnoreCaseAscii(s, "false")) return false;
    // Only true and false in any letter case are accepted; a cell holding 1 is logged and gives
    // false.
    const std::string why = fmt::format("String '{}' was not recognized as a valid Boolean.", str);
    LogError(fmt::format("Error{1}, Convert To boolean string{0}", str, why));
    return false;
}

std::int32_t CsvReader::ToInt32(std::string_view str) {
    // An empty cell is a plain 0, while one that holds only blanks is logged as badly formed.
    if (str.empty()) return 0;
    std::int32_t value = 0;
    ParseError err;
    if (!ParseInt32(str, value, err)) {
        LogError(fmt::format("Error{1}, Convert To Int32 string{0}", str, err.description));
        return 0;
    }
    return value;
}

float CsvReader::ToSingle(std::string_view str) {
    if (str.empty()) return 0.0f;
    float value = 0.0f;
    ParseError err;
    if (!ParseSingle(str, value, err)) {
        LogError(fmt::format("Error{1}, Convert To float string{0}", str, err.description));
        return 0.0f;
    }
    return value;
}

// With a comma as separator, 3,x sets x to 3, leaves y as it was, logs the failure and returns
// false.
bool CsvReader::ToIntN(std::string_view str, IntTwo& value, std::string_view separators) {
    return ToGroup<int>(str, separators, {&value.x, &value.y}, "Error: {1}, Convert To IntTwo string: {0}",
                        ParseInt32);
}

bool CsvReader::ToIntN(std::string_view str, IntThree& value, std::string_view separators) {
    return ToGroup<int>(str, separators, {&value.x, &value.y, &value.z},
                        "Error: {1}, Convert To IntThree string: {0}", ParseInt32);
}

bool CsvReader::ToFloatN(std::string_view str, FloatTwo& value, std::string_view separators) {
    return ToGroup<float>(str, separators, {&value.x, &value.y}, "Error: {1}, Convert To FloatTwo string{0}",
                          ParseSingle);
}

// With a semicolon as separator, 1.5;-2;1e1 gives 1.5, -2 and 10.
bool CsvReader::ToFloatN(std::string_view str, FloatThree& value, std::string_view separators) {
    return ToGroup<float>(str, separators, {&value.x, &value.y, &value.z},
                          "Error: {1}, Convert To FloatThree string{0}", ParseSingle);
}
