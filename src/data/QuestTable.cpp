/*
 * Loads quest rows into one group per quest type and finds a group by its type. A load first fills
 * the two name dictionaries, then converts each row with a positive identifier and hands it to the
 * group of its type, which is created on first use. Type and reward names that the dictionaries do
 * not know become `None` and do not stop the load.
 */
#include "data/QuestTable.h"

#include <exception>

#include <fmt/format.h>

#include "data/CsvReader.h"
#include "kestrel/util/LogWrapper.h"

// The list is written out by hand, so a new QuestType has to be added here as well; otherwise its
// rows would be filed under `None`.
void QuestTable::InitQuestTypeDic() {
    questTypeDic_.clear();
    for (QuestType t : {QuestType::None, QuestType::ScoreHigh, QuestType::ScoreAccum, QuestType::ScoreEasy,
                        QuestType::ScoreNormal, QuestType::ScoreHard, QuestType::LevelHigh,
                        QuestType::LevelAccum, QuestType::LineHigh, QuestType::LineAccum}) {
        questTypeDic_.emplace(ToString(t), t);
    }
}

void QuestTable::InitRewardTypeDic() {
    rewardTypeDic_.clear();
    for (RewardType t : {RewardType::None, RewardType::Gold}) rewardTypeDic_.emplace(ToString(t), t);
}

// The match is exact and case-sensitive. Callers cannot tell an unknown name from a written
// "None".
QuestType QuestTable::GetQuestType(std::string_view text) const {
    const auto it = questTypeDic_.find(text);
    return it == questTypeDic_.end() ? QuestType::None : it->second;
}

RewardType QuestTable::GetRewardType(std::string_view text) const {
    const auto it = rewardTypeDic_.find(text);
    return it == rewardTypeDic_.end() ? RewardType::None : it->second;
}

const QuestGroup* QuestTable::GetQuestGroup(QuestType qt) const {
    for (const QuestGroup& group : questGroupList_) {
        if (group.questType == qt) return &group;
    }
    return nullptr;
}

// Gives the loader a group it may change, while GetQuestGroup hands outsiders a const one; both
// return the first match.
QuestGroup* QuestTable::FindGroup(QuestType qt) {
    for (QuestGroup& group : questGroupList_) {
        if (group.questType == qt) return &group;
    }
    return nullptr;
}

bool QuestTable::LoadFromCsvReader(CsvReader& cr, std::string_view filename) {
    InitQuestTypeDic();
    InitRewardTypeDic();
    // A table without rows counts as a failure, but the dictionaries are already filled by then.
    if (cr.Count() == 0) return false;

    int read = 0;
    bool result = true;
    try {
        do {
            const int id = CsvReader::ToInt32(cr["QuestId"]);
            // Identifiers of 0 or below mark rows to pass over; their other cells are not read, so
            // bad content there cannot end the load.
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

                // Unlike difficulties in the level table, a type of `None` is not dropped: such
                // quests gather in a group of their own.
                QuestGroup* group = FindGroup(quest.questType_);
                if (!group) {
                    group = &questGroupList_.emplace_back();
                    group->questType = quest.questType_;
                }
                // A repeated identifier within a type keeps the first row.
                group->AddQuest(quest);
            }
            ++read;
        } while (cr.Next());
    } catch (const std::exception& e) {
        // `read` counts the rows finished before the failing one, so an exception in the third row
        // is logged with 2. The quests stored up to then remain.
        LogWrapper::Instance().Logging(
            LT_Error, fmt::format("Csv Data to List Warning filename:{0}, line{1}, errMsg:{2}", filename,
                                  read, e.what()));
        result = false;
    }
    LogWrapper::Instance().Logging(LT_Must,
                                   fmt::format("file:{0}, lines:{1}, {2}", filename, questGroupList_.size(),
                                               result ? "success" : "failure"));
    return result;
}
