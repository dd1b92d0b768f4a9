#pragma once
// The selected items folded into one set of effects, read by the buckets, the rings and the mover
// while a board lasts.

class ItemData;

class PassiveSkillManager {
  public:
    int skinId_ = 0;
    int addMoverCapacity_ = 0;
    float addTorusWaitTime_ = 0.0f;
    float decTorusSpeed_ = 0.0f;  // percent
    bool showNext_ = false;
    bool specialTorus_ = false;

    void AddItemData(const ItemData& item);
};
