/*
 * Builds a tree of key segments from the text table and looks texts up in it by full key and
 * language code. Loading goes row by row: AddNode walks or creates the path of the row's key, then
 * AddText fills the slot of one language column at a time. Lookup walks the same path without
 * creating nodes. The language table is held by reference and its count sizes the text lists, so
 * it must be filled before loading and must outlive the manager.
 */
#include "data/TextManager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "data/CsvReader.h"
#include "data/LanguageTable.h"
#include "data/TableRows.h"

namespace {

// TextList::GetText returns a reference, so an empty list needs a string that outlives the call.
const std::string kEmpty;

// Calls `visit` for every "."-separated segment of `key`, empty ones included; stops early when
// `visit` returns false.
template <class Visit>
void ForEachSegment(std::string_view key, Visit visit) {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = key.find('.', start);
        // The last segment has no dot after it: "ui.easy" gives "ui" and "easy", "a." gives "a"
        // and an empty segment, and an empty key gives one empty segment.
        if (dot == std::string_view::npos) {
            visit(key.substr(start));
            return;
        }
        if (!visit(key.substr(start, dot - start))) return;
        start = dot + 1;
    }
}

std::string ReplaceLineBreaks(std::string_view text) {
    constexpr std::string_view marker = "[[br]]";
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // For "a[[br]]b" the hit is 1, so "a" and a line break are written, pos moves to 7 and the
    // final append adds "b".
    for (std::size_t hit = text.find(marker); hit != std::string_view::npos; hit = text.find(marker, pos)) {
        out.append(text, pos, hit - pos);
        out.append("\r\n");
        pos = hit + marker.size();
    }
    out.append(text, pos, std::string_view::npos);
    return out;
}

}  // namespace

void TextManager::TextList::InitList(int size) {
    // At least one entry is made, so that front() has a place for the key.
    textList_.assign(static_cast<std::size_t>(size < 1 ? 1 : size), {});
}

const std::string& TextManager::TextList::GetText(int languageCode) const {
    if (textList_.empty()) return kEmpty;
    if (languageCode < 0 || static_cast<std::size_t>(languageCode) >= textList_.size())
        return textList_.front();
    return textList_[static_cast<std::size_t>(languageCode)];
}

TextManager::TextKeyNode::TextKeyNode(std::string partKey, TextKeyNode* parent)
    : partKey_(std::move(partKey)), parent_(parent) {}

TextManager::TextKeyNode* TextManager::TextKeyNode::GetChild(std::string_view partKey) const {
    for (const auto& child : childList_) {
        if (child->partKey_ == partKey) return child.get();
    }
    return nullptr;
}

TextManager::TextKeyNode* TextManager::TextKeyNode::AddChild(std::unique_ptr<TextKeyNode> child) {
    childList_.push_back(std::move(child));
    return childList_.back().get();
}

TextManager::TextList& TextManager::TextKeyNode::CreateTextList(int size) {
    // A key that appears twice comes back to the same list; `size` is then ignored and the later
    // row overwrites only the languages whose cells it fills.
    if (!textList_) {
        textList_ = std::make_unique<TextList>();
        textList_->InitList(size);
    }
    return *textList_;
}

TextManager::TextManager(const LanguageTable& languageTable) : languageTable_(languageTable) {}

TextManager::TextList& TextManager::AddNode(std::string_view fullkey) {
    TextKeyNode* node = &root_;
    ForEachSegment(fullkey, [&](std::string_view segment) {
        TextKeyNode* child = node->GetChild(segment);
        if (!child) child = node->AddChild(std::make_unique<TextKeyNode>(std::string(segment), node));
        node = child;
        return true;
    });
    // Language codes start at 1 and entry 0 is the key's, so three languages need four entries.
    return node->CreateTextList(languageTable_.Count() + 1);
}

void TextManager::AddText(const CsvReader& cr, TextList& txtList, std::string_view colName) {
    const int code = languageTable_.GetCode(colName);
    // Code 0 would overwrite the key in entry 0.
    if (code == 0) return;
    const std::string_view cell = cr[colName];
    // The slot stays empty, which UiTranslator::GetString takes as the sign to use the default
    // language.
    if (cell.empty()) return;
    // ReadRows catches this exception, so a code that does not fit ends the load with false.
    if (code < 0 || static_cast<std::size_t>(code) >= txtList.textList_.size()) {
        throw std::out_of_range(fmt::format("language code {} of {} is outside the text list of {} entries",
                                            code, colName, txtList.textList_.size()));
    }
    txtList.textList_[static_cast<std::size_t>(code)] = ReplaceLineBreaks(cell);
}

bool TextManager::LoadFromCsvReader(CsvReader& cr, std::string_view filename) {
    if (cr.Count() == 0) return false;

    int counted = 0;
    auto readRow = [&] {
        const std::string_view key = cr["KeyString"];
        // A row without a key is skipped and not counted, so the number in the error line counts
        // stored rows, not lines of the file.
        if (key.empty()) return;
        TextList& list = AddNode(key);
        list.textList_.front() = std::string(key);
        for (const LanguageData& language : languageTable_.LanguageList())
            AddText(cr, list, language.enumString_);
        ++counted;
    };
    const bool result = ReadRows(cr, filename, readRow, [&] { return static_cast<size_t>(counted); });
    LogRowsRead(filename, std::to_string(counted), result);
    return result;
}

const TextManager::TextList* TextManager::FindTextList(std::string_view fullkey) const {
    const TextKeyNode* node = &root_;
    ForEachSegment(fullkey, [&](std::string_view segment) {
        node = node->GetChild(segment);
        return node != nullptr;
    });
    return node ? node->GetTextList() : nullptr;
}

std::string TextManager::GetText(int languageCode, std::string_view fullKey) const {
    const TextList* list = FindTextList(fullKey);
    if (!list) return std::string(fullKey);
    return list->GetText(languageCode);
}

bool TextManager::HasLanguage(int languageCode) const {
    return languageCode >= 1 && languageCode <= languageTable_.Count();
}
