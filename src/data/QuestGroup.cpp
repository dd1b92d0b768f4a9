/*
 * Keeps quests in insertion order and searches them linearly. AddQuest relies on GetQuestData to
 * refuse a known identifier, and GetQuestClearList returns pointers into the group's own deque,
 * valid only while the group lives.
 */
#include "data/QuestGroup.h"

bool QuestGroup::AddQuest(const QuestData& qd) {
    if (GetQuestData(qd.questId_)) return false;
    questList_.push_back(qd);
    return true;
}

const QuestData* QuestGroup::GetQuestData(int questId) const {
    for (const QuestData& quest : questList_) {
        if (quest.questId_ == questId) return &quest;
    }
    return nullptr;
}

std::vector<const QuestData*> QuestGroup::GetQuestClearList(int resultValue) const {
    std::vector<const QuestData*> cleared;
    for (const QuestData& quest : questList_) {
        // The target itself counts as reached: targets 100, 200 and 300 with a result of 200 give
        // the first two.
        if (quest.value_ <= resultValue) cleared.push_back(&quest);
    }
    return cleared;
}
