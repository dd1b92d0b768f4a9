#pragma once
// The player's progress record: the gold balance, the tutorial flag, the difficulty and the items
// chosen for the next game, and the three reward records (rating prompt, rewarded-video allowance,
// daily login reward). Player decides how gold changes and which values are stored; LoadSave does
// the storing. Every change of the balance is mirrored at once to the key-value cloud store;
// writing the local copy is the caller's request.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/ItemData.h"
#include "data/LevelDifficulty.h"
#include "rewards/DailyLoginRewardManager.h"
#include "rewards/RatingManager.h"
#include "rewards/RewardVideoAdsManager.h"

class LoadSave;

class Player {
  public:
    static constexpr int32_t kTutorialBonus = 300;

    Player() = default;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The save logic the player stores through; the reward records mirror their values through it
    // too. Without one nothing is stored or mirrored.
    void SetLoadSave(LoadSave* loadSave);

    // The new balance, or -1 when spending more than the balance (nothing changes then). A balance
    // that would pass the 32-bit maximum stops there.
    int32_t AddGold(int32_t addValue, bool saveData);
    // Pays the item's price and adds it to the next game's list; false when the gold is short.
    bool AddItem(const ItemData& it);
    // Empties the list without refunding anything.
    void ClearItemList() { selectedItemList_.clear(); }
    // Marks the tutorial done and pays its bonus, once.
    void CompleteTutorial();
    // Every field back to its start value; nothing is stored.
    void Clear();

    nlohmann::ordered_json ToDictionary() const;
    void FromDictionary(const nlohmann::ordered_json& dic);
    // Takes one changed value from the key-value cloud store by the merge rules (the tutorial and
    // the rating only grow, the rest follows the newer record), then stores the player part. A
    // value the store has not, or one of another kind, changes nothing.
    void ReadFromICloudData(const std::string& key);

    int32_t Gold() const { return gold_; }
    bool Tutorial() const { return tutorial_; }
    const std::vector<ItemData>& SelectedItemList() const { return selectedItemList_; }

    // Set by the main menu; not stored, so every run starts on Easy.
    LevelDifficulty currentLevelDifficulty_ = LevelDifficulty::Easy;
    RatingManager ratingManager_;
    RewardVideoAdsManager rewardVideoAdsManager_;
    DailyLoginRewardManager dailyRewardManager_;

  private:
    void SaveLocal();

    int32_t gold_ = 0;
    bool tutorial_ = false;
    std::vector<ItemData> selectedItemList_;
    LoadSave* loadSave_ = nullptr;
};
