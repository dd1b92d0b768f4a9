/*
 * Reads quest rows into one group per quest type, with the groups in order of first appearance.
 * Both name dictionaries are filled before the first row, because the type and the reward are
 * stored as text in the table. The type then picks the group, and the group itself decides whether
 * the quest is added.
 */
#include "data/QuestTable.h"

#include <string>

#include "data/CsvReader.h"
#include "data/TableRows.h"

void QuestTable::InitQuestTypeDic() {
    FillNames(questTypeDic_,
              {QuestType::None, QuestType::ScoreHigh, QuestType::ScoreAccum, QuestType::ScoreEasy,
               QuestType::ScoreNormal, QuestType::ScoreHard, QuestType::LevelHigh, QuestType::LevelAccum,
               QuestType::LineHigh, QuestType::LineAccum});
}

void QuestTable::InitRewardTypeDic() {
    FillNames(rewardTypeDic_, {RewardType::None, RewardType::Gold});
}

QuestType QuestTable::GetQuestType(std::string_view text) const {
    return FindName(questTypeDic_, text);
}

RewardType QuestTable::GetRewardType(std::string_view text) const {
    return FindName(rewardTypeDic_, text);
}

const QuestGroup* QuestTable::GetQuestGroup(QuestType qt) const {
    for (const QuestGroup& group : questGroupList_) {
        if (group.questType == qt) return &group;
    }
    return nullptr;
}

// The writable twin of GetQuestGroup, for the load to add quests to a group it already has.
QuestGroup* QuestTable::FindGroup(QuestType qt) {
    for (QuestGroup& group : questGroupList_) {
        if (group.questType == qt) return &group;
    }
    return nullptr;
}

bool QuestTable::LoadFromCsvReader(CsvReader& cr, std::string_view filename) {
    InitQuestTypeDic();
    InitRewardTypeDic();
    if (cr.Count() == 0) return false;

    int read = 0;
    auto readRow = [&] {
        const int id = CsvReader::ToInt32(cr["QuestId"]);
        // Rows whose identifier is zero or negative are skipped, yet they count in `read` below.
        if (id > 0) {
            QuestData quest;
            quest.questId_ = id;
            quest.questType_ = GetQuestType(cr["Type"]);
            quest.typeOrder_ = CsvReader::ToInt32(cr["TypeOrder"]);
            quest.value_ = CsvReader::ToInt32(cr["Value"]);
            quest.rewardType_ = GetRewardType(cr["RewardType"]);
            quest.rewardCount_ = CsvReader::ToInt32(cr["RewardCount"]);
            quest.isAchievement_ = CsvReader::ToBoolean(cr["Achieve"]);
            quest.googleCode_ = cr["Google"];
            quest.appleCode_ = cr["apple"];

            // The type is not tested here: a quest whose type is None is kept too, in a group of
            // its own.
            QuestGroup* group = FindGroup(quest.questType_);
            if (!group) {
                group = &questGroupList_.emplace_back();
                // Set at once, so that the next row of this type finds the group instead of
                // creating a second one.
                group->questType = quest.questType_;
            }
            // A repeated identifier within a type keeps the first row.
            group->AddQuest(quest);
        }
        ++read;
    };
    const bool result = ReadRows(cr, filename, readRow, [&] { return static_cast<size_t>(read); });
    // The logged number is that of the groups, not of the quests: thirty quests of nine types give
    // "9".
    LogRowsRead(filename, std::to_string(questGroupList_.size()), result);
    return result;
}
