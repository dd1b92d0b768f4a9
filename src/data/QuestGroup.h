#pragma once
// The quests of one type, in table order, each identifier once.

#include <deque>
#include <vector>

#include "data/QuestData.h"

class QuestGroup {
  public:
    // False, and nothing changes, when the group already has a quest with this identifier.
    bool AddQuest(const QuestData& qd);
    const QuestData* GetQuestData(int questId) const;
    // Every quest whose target the result reaches, in the group's order.
    std::vector<const QuestData*> GetQuestClearList(int resultValue) const;

    QuestType questType = QuestType::None;
    std::deque<QuestData> questList_;
};
