#pragma once
// The items sold before a game ("ItemTbl"), in table order.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "data/ITableLoader.h"
#include "data/ItemData.h"

class ItemTable : public ITableLoader {
  public:
    [[nodiscard]] bool LoadFromCsvReader(CsvReader& cr, std::string_view filename) override;

    const std::deque<ItemData>& ItemList() const { return itemList_; }
    int Count() const { return static_cast<int>(itemList_.size()); }
    // The first item with this identifier, or null.
    const ItemData* GetItemData(int itemId) const;

    void InitItemTypeDic();
    ItemType GetItemType(std::string_view text) const;

    std::deque<ItemData> itemList_;
    std::map<std::string, ItemType, std::less<>> itemTypeDic_;
};
