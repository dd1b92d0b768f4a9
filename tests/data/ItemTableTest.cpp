/*
 * Loads small item tables from literal text and checks the records, the lookups and the log.
 * LoadText passes a header and its rows to the table, which keeps the accepted rows in order in
 * ItemList(), where GetItemData() finds them by identifier. A load that finds rows ends with a
 * summary line counting those it kept, so each test creates its LogLines before loading.
 */
#include "data/ItemTable.h"

#include <gtest/gtest.h>

#include "LoadText.h"
#include "LogLines.h"

namespace {

// Ends with a newline so rows can be appended directly; used alone it is a table without rows.
constexpr const char* kHeader =
    "Id,Type,Price,SkinId,AddMoverCapacity,AddTorusWaitTime,DecTorusSpeed,ShowNext,SpecialTorus,"
    "DescriptionCode\n";

TEST(ItemTable, ReadsEveryColumn) {
    ItemTable table;
    LogLines log;
    ASSERT_TRUE(LoadText(table,
                         std::string(kHeader) + "7,MoverSkin,300,2,1,0.25,12.5,True,false,item.desc.mover\n"
                                                "8,ShowNext,150,0,0,0,0,true,,item.desc.next\n",
                         "ItemTbl"));
    EXPECT_TRUE(log.Has("Impt", "file:ItemTbl, lines:2, success")) << log.All();
    ASSERT_EQ(table.Count(), 2);
    const ItemData* item = table.GetItemData(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemType_, ItemType::MoverSkin);
    EXPECT_EQ(item->price_, 300);
    EXPECT_EQ(item->skinId_, 2);
    EXPECT_EQ(item->addMoverCapacity_, 1);
    EXPECT_FLOAT_EQ(item->addTorusWaitTime_, 0.25f);
    EXPECT_FLOAT_EQ(item->decTorusSpeed_, 12.5f);
    EXPECT_TRUE(item->showNext_);
    EXPECT_FALSE(item->specialTorus_);
    EXPECT_EQ(item->description_, "item.desc.mover");
    // The lookup returns the address of the entry in the list itself, not of a copy.
    EXPECT_EQ(&table.ItemList().front(), item);
    EXPECT_EQ(table.GetItemData(0), nullptr);
    EXPECT_EQ(table.GetItemData(9), nullptr);
}

// A blank identifier reads as 0 and is dropped like a written 0, so three of the five rows remain.
// Cells missing at a row's end do not stop it from loading.
TEST(ItemTable, SkipsIdZeroKeepsRepeatsAndUnknownTypes) {
    ItemTable table;
    LogLines log;
    ASSERT_TRUE(LoadText(
        table, std::string(kHeader) + "0,ShowNext,1\n,ShowNext,2\n3,Speed,30\n3,DecSpeed,40\n4,showNext,50\n",
        "ItemTbl"));
    EXPECT_TRUE(log.Has("Impt", "file:ItemTbl, lines:3, success")) << log.All();
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.ItemList()[0].itemType_, ItemType::None);
    EXPECT_EQ(table.ItemList()[1].itemType_, ItemType::DecSpeed);
    EXPECT_EQ(table.ItemList()[2].itemType_, ItemType::None);  // type names are case-sensitive
    EXPECT_EQ(table.GetItemData(3)->price_, 30);               // the first of a repeated identifier
    // None comes back because the name is not found; it has no entry of its own.
    EXPECT_EQ(table.GetItemType("None"), ItemType::None);
    EXPECT_EQ(table.itemTypeDic_.count("None"), 0u);
}

// A malformed Boolean costs only its own cell: both are logged, yet the row is kept and counted.
TEST(ItemTable, BooleanWrittenAsOneLogsAndReadsFalse) {
    ItemTable table;
    LogLines log;
    ASSERT_TRUE(LoadText(table, std::string(kHeader) + "5,SpecialTorus,100,0,0,0,0,0,1,item.desc.special\n",
                         "ItemTbl"));
    EXPECT_TRUE(log.Has(
        "Err!", "ErrorString '0' was not recognized as a valid Boolean., Convert To boolean string0"));
    EXPECT_TRUE(log.Has(
        "Err!", "ErrorString '1' was not recognized as a valid Boolean., Convert To boolean string1"));
    EXPECT_TRUE(log.Has("Impt", "file:ItemTbl, lines:1, success"));
    EXPECT_FALSE(table.GetItemData(5)->specialTorus_);
}

TEST(ItemTable, EmptyReaderFailsWithoutASummary) {
    ItemTable table;
    LogLines log;
    EXPECT_FALSE(LoadText(table, kHeader, "ItemTbl"));
    EXPECT_TRUE(log.Lines().empty());
    // The six type names are present even though no row was loaded.
    EXPECT_EQ(table.itemTypeDic_.size(), 6u);
}

}  // namespace
