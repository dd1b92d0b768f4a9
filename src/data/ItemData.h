#pragma once
// One item the player can buy with gold before a game. All its effects are in its fields; the
// stage adds up the fields of every chosen item.

#include <cstdint>
#include <string>

#include "data/ItemType.h"

class ItemData {
  public:
    std::int32_t itemId_ = 0;
    ItemType itemType_ = ItemType::None;
    std::int32_t price_ = 0;
    std::int32_t skinId_ = 0;
    std::int32_t addMoverCapacity_ = 0;
    float addTorusWaitTime_ = 0.0f;
    float decTorusSpeed_ = 0.0f;
    bool showNext_ = false;
    bool specialTorus_ = false;
    // Key of the item's description in the text table.
    std::string description_;
};
