/*
 * Turns table rows into a list of items and answers lookups by identifier. A load first rebuilds
 * the map from type names to ItemType, then appends one item for each row with a nonzero
 * identifier, beginning at the reader's current row. When the reader throws, the load ends with
 * false, but the items gathered until then stay in the list.
 */
#include "data/ItemTable.h"

#include <exception>

#include <fmt/format.h>

#include "data/CsvReader.h"
#include "kestrel/util/LogWrapper.h"

void ItemTable::InitItemTypeDic() {
    itemTypeDic_.clear();
    // The keys come from ToString, so a cell has to match an enumerator's name exactly, letter
    // case included. None is left out because GetItemType falls back to it; a kind missing from
    // this list would read as None too.
    for (ItemType t : {ItemType::ShowNext, ItemType::MoverSkin, ItemType::DecSpeed, ItemType::SpecialTorus,
                       ItemType::WaitTime, ItemType::Etc}) {
        itemTypeDic_.emplace(ToString(t), t);
    }
}

ItemType ItemTable::GetItemType(std::string_view text) const {
    const auto it = itemTypeDic_.find(text);
    return it == itemTypeDic_.end() ? ItemType::None : it->second;
}

const ItemData* ItemTable::GetItemData(int itemId) const {
    for (const ItemData& item : itemList_) {
        // The pointer leads into the deque: adding items at the end keeps it valid, removing its
        // item does not.
        if (item.itemId_ == itemId) return &item;
    }
    return nullptr;
}

bool ItemTable::LoadFromCsvReader(CsvReader& cr, std::string_view filename) {
    InitItemTypeDic();
    if (cr.Count() == 0) return false;

    bool result = true;
    try {
        do {
            const int id = CsvReader::ToInt32(cr["Id"]);
            if (id != 0) {
                ItemData item;
                item.itemId_ = id;
                item.itemType_ = GetItemType(cr["Type"]);
                item.price_ = CsvReader::ToInt32(cr["Price"]);
                item.skinId_ = CsvReader::ToInt32(cr["SkinId"]);
                item.addMoverCapacity_ = CsvReader::ToInt32(cr["AddMoverCapacity"]);
                item.addTorusWaitTime_ = CsvReader::ToSingle(cr["AddTorusWaitTime"]);
                item.decTorusSpeed_ = CsvReader::ToSingle(cr["DecTorusSpeed"]);
                item.showNext_ = CsvReader::ToBoolean(cr["ShowNext"]);
                item.specialTorus_ = CsvReader::ToBoolean(cr["SpecialTorus"]);
                // The reader hands out a view that ends with its next read; the assignment copies
                // the text into the item.
                item.description_ = cr["DescriptionCode"];
                itemList_.push_back(std::move(item));
            }
        } while (cr.Next());
    } catch (const std::exception& e) {
        // The number logged counts the items kept so far, not the rows passed.
        LogWrapper::Instance().Logging(
            LT_Error, fmt::format("Csv Data to List Warning filename:{0}, line{1}, errMsg:{2}", filename,
                                  itemList_.size(), e.what()));
        result = false;
    }
    LogWrapper::Instance().Logging(LT_Must, fmt::format("file:{0}, lines:{1}, {2}", filename,
                                                        itemList_.size(), result ? "success" : "failure"));
    return result;
}
