/*
 * Turns table rows into ItemData and finds them again by a linear scan over the identifiers. A
 * load fills the type names first, because each row's "Type" text is looked up among them. Rows
 * are appended without clearing the list, and a deque keeps its elements in place on push_back, so
 * pointers from GetItemData outlive a further load.
 */
#include "data/ItemTable.h"

#include <string>

#include "data/CsvReader.h"
#include "data/TableRows.h"

void ItemTable::InitItemTypeDic() {
    FillNames(itemTypeDic_, {ItemType::ShowNext, ItemType::MoverSkin, ItemType::DecSpeed,
                             ItemType::SpecialTorus, ItemType::WaitTime, ItemType::Etc});
}

ItemType ItemTable::GetItemType(std::string_view text) const {
    return FindName(itemTypeDic_, text);
}

const ItemData* ItemTable::GetItemData(int itemId) const {
    for (const ItemData& item : itemList_) {
        if (item.itemId_ == itemId) return &item;
    }
    return nullptr;
}

bool ItemTable::LoadFromCsvReader(CsvReader& cr, std::string_view filename) {
    InitItemTypeDic();
    if (cr.Count() == 0) return false;

    auto readRow = [&] {
        const int id = CsvReader::ToInt32(cr["Id"]);
        // Only an identifier that reads as 0 drops the row; a negative one is kept.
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
            item.description_ = cr["DescriptionCode"];
            itemList_.push_back(std::move(item));
        }
    };
    const bool result = ReadRows(cr, filename, readRow, [&] { return itemList_.size(); });
    // Counts the items held, so dropped rows do not show in it.
    LogRowsRead(filename, std::to_string(itemList_.size()), result);
    return result;
}
