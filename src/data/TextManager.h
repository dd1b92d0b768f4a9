#pragma once
// Every text the player reads, in every language, addressed by dot-separated keys such as
// "ui.mainmenu.easy". The keys form a tree of segments; a key that ends at a node owns a text
// list indexed by language code, whose entry 0 holds the key itself.
//
// Loaded from "TextTbl" after the language table: the table has one column per language row.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ITableLoader.h"

class LanguageTable;

class TextManager : public ITableLoader {
  public:
    class TextList {
      public:
        // One empty text per language code, from 0 to `size` - 1.
        void InitList(int size);
        // The text of a language; entry 0 (the key) for a code outside the list.
        const std::string& GetText(int languageCode) const;

        std::vector<std::string> textList_;
    };

    class TextKeyNode {
      public:
        explicit TextKeyNode(std::string partKey, TextKeyNode* parent = nullptr);
        TextKeyNode(const TextKeyNode&) = delete;
        TextKeyNode& operator=(const TextKeyNode&) = delete;

        TextKeyNode* Parent() const { return parent_; }
        const std::string& PartKey() const { return partKey_; }
        TextKeyNode* GetChild(std::string_view partKey) const;
        TextKeyNode* AddChild(std::unique_ptr<TextKeyNode> child);
        // The node's text list, created with `size` entries the first time.
        TextList& CreateTextList(int size);
        const TextList* GetTextList() const { return textList_.get(); }

      private:
        std::string partKey_;
        TextKeyNode* parent_;
        std::vector<std::unique_ptr<TextKeyNode>> childList_;
        std::unique_ptr<TextList> textList_;
    };

    explicit TextManager(const LanguageTable& languageTable);

    [[nodiscard]] bool LoadFromCsvReader(CsvReader& cr, std::string_view filename) override;

    TextList& AddNode(std::string_view fullkey);
    // Stores the current row's text of one language column.
    void AddText(const CsvReader& cr, TextList& txtList, std::string_view colName);
    const TextList* FindTextList(std::string_view fullkey) const;
    // Whether `languageCode` is one of the language table's rows (1 to its count).
    bool HasLanguage(int languageCode) const;
    // The text of a key in a language; the key itself when the table does not have the key.
    std::string GetText(int languageCode, std::string_view fullKey) const;

  private:
    const LanguageTable& languageTable_;
    TextKeyNode root_{"root"};
};
