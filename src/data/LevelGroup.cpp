/*
 * Looks up a level by a linear scan that returns the first row with that number, so an earlier row
 * hides a later duplicate.
 */
#include "data/LevelGroup.h"

const LevelData* LevelGroup::GetLevelData(int level) const {
    for (const LevelData& data : levelList_) {
        if (data.level_ == level) return &data;
    }
    return nullptr;
}
