/*
 * Folds one item into the running effects: amounts add up, flags stay on, and the last non-zero
 * skin id wins.
 */
#include "stage/PassiveSkillManager.h"

#include "data/ItemData.h"

void PassiveSkillManager::AddItemData(const ItemData& item) {
    if (item.skinId_ != 0) skinId_ = item.skinId_;
    addMoverCapacity_ += item.addMoverCapacity_;
    addTorusWaitTime_ += item.addTorusWaitTime_;
    decTorusSpeed_ += item.decTorusSpeed_;
    if (item.showNext_) showNext_ = true;
    if (item.specialTorus_) specialTorus_ = true;
}
