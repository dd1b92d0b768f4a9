/*
 * Owns the quest groups and the dictionaries that translate the CSV's names. The dictionaries must
 * be initialised before names are translated, which LoadFromCsvReader does itself.
 */
#pragma once
// The quests ("QuestTbl"), grouped by quest type in order of first appearance.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "data/ITableLoader.h"
#include "data/QuestGroup.h"
#include "data/RewardType.h"

class QuestTable : public ITableLoader {
  public:
    [[nodiscard]] bool LoadFromCsvReader(CsvReader& cr, std::string_view filename) override;

    // Null when no loaded row had this type.
    const QuestGroup* GetQuestGroup(QuestType qt) const;

    void InitQuestTypeDic();
    void InitRewardTypeDic();
    QuestType GetQuestType(std::string_view text) const;
    RewardType GetRewardType(std::string_view text) const;

    // Appending to a deque leaves its elements in place, so group pointers survive the arrival of
    // further groups.
    std::deque<QuestGroup> questGroupList_;
    std::map<std::string, QuestType, std::less<>> questTypeDic_;
    std::map<std::string, RewardType, std::less<>> rewardTypeDic_;

  private:
    QuestGroup* FindGroup(QuestType qt);
};
