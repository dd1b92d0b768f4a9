/*
 * Turns played games into best scores, running totals and reached quests, and pays the gold those
 * quests give. RecordGame drives this: it settles the score for the game's difficulty, adds to the
 * totals, then checks the quests that depend on the totals. Changed values are mirrored to the
 * cloud on the way, while the local copy is written only when a check finds quests. The dictionary
 * methods convert the records to and from JSON, and ReadFromICloudData merges single cloud values
 * through the same forms. Quest table, player and LoadSave may each be absent; the steps that need
 * them are then skipped.
 */
#include "progress/QuestManager.h"

#include <exception>
#include <limits>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "data/KeyString.h"
#include "data/QuestTable.h"
#include "engine/core/DateTime.h"
#include "engine/io/Log.h"
#include "kestrel/api/CloudSync.h"
#include "kestrel/api/GameCenter.h"
#include "progress/CloudMerge.h"
#include "progress/JsonValue.h"
#include "progress/LoadSave.h"
#include "progress/Player.h"

using Quillon::Kestrel::Api::CloudSync;
using Quillon::Kestrel::Api::GameCenter;

namespace {

// Totals stop at the 32-bit maximum instead of wrapping into negatives after a long career.
int32_t SaturatingAdd(int32_t total, int32_t add) {
    // Widening one operand makes the addition 64-bit before the clamp: 2147483000 + 1000 gives
    // 2147484000 and ends as 2147483647.
    return progress_json::ClampToInt32(int64_t{total} + add);
}

}  // namespace

QuestManager::QuestManager(std::string rankKeyEasy, std::string rankKeyNormal, std::string rankKeyHard)
    : rankKeyEasy_(std::move(rankKeyEasy)),
      rankKeyNormal_(std::move(rankKeyNormal)),
      rankKeyHard_(std::move(rankKeyHard)) {}

void QuestManager::QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) {
    RecordGame(stageData, lvDiff, nullptr, true);
}

// `recordedBefore` holds the values at which this same game was recorded earlier, or null the
// first time. With it the game is not counted again and only its gain enters the totals, while the
// bests and the score quests still use the full score. `ranked` decides nothing but the
// leaderboard submission.
void QuestManager::RecordGame(const StageData& stageData, LevelDifficulty lvDiff,
                              const StageData* recordedBefore, bool ranked) {
    // CheckQuestClear only appends, so without this the quests of the game before would still be
    // listed.
    reachedByLastGame_.clear();
    if (!recordedBefore) {
        gameCount_ = SaturatingAdd(gameCount_, 1);
        SaveToICloud(KeyString::IC::QU::GameCount, gameCount_);
    }

    if (stageData.Score > scoreHigh_) {
        scoreHigh_ = stageData.Score;
        SaveToICloud(KeyString::IC::QU::ScoreHigh, scoreHigh_);
    }

    bool r1 = false;
    auto updateDifficulty = [&](QuestType qt, int32_t& best, const char* cloudKey) {
        r1 = CheckQuestClear(qt, stageData.Score);
        // An equal score is mirrored again too, so even a first game with 0 points puts a value
        // under the key.
        if (stageData.Score >= best) {
            best = stageData.Score;
            SaveToICloud(cloudKey, best);
        }
        // Each game's own score: the service keeps the player's best, and the desktop one lists
        // every game.
        if (ranked) RegistRankingScore(lvDiff, stageData.Score);
    };
    switch (lvDiff) {
        case LevelDifficulty::Hard:
            updateDifficulty(QuestType::ScoreHard, scoreHighHard_, KeyString::IC::QU::ScoreHighHard);
            break;
        case LevelDifficulty::Normal:
            updateDifficulty(QuestType::ScoreNormal, scoreHighNormal_, KeyString::IC::QU::ScoreHighNormal);
            break;
        case LevelDifficulty::Easy:
            updateDifficulty(QuestType::ScoreEasy, scoreHighEasy_, KeyString::IC::QU::ScoreHighEasy);
            break;
        // Any other difficulty has no best score, score quests or board of its own, but the game
        // still enters the totals below.
        default:
            break;
    }

    if (recordedBefore) {
        // Only what the game gained since it was recorded.
        StageData since;
        // A game recorded at 500 points, level 3 and 30 lines that ends at 800, level 5 and 42
        // lines adds 300, 2 and 12. Adding the full values would count the first part twice.
        since.Score = stageData.Score - recordedBefore->Score;
        since.Level = stageData.Level - recordedBefore->Level;
        since.TotalLines = stageData.TotalLines - recordedBefore->TotalLines;
        AccumulateValuesByStageResult(since);
    } else {
        AccumulateValuesByStageResult(stageData);
    }

    // Each check gets its own variable because it also pays and lists quests: chained directly
    // with ||, the first true one would keep the rest from running.
    const bool r2 = CheckQuestClear(QuestType::ScoreAccum, accumStageData_.Score);
    const bool r3 = CheckQuestClear(QuestType::LevelAccum, accumStageData_.Level);
    const bool r4 = CheckQuestClear(QuestType::LineAccum, accumStageData_.Lines);
    // Also true when the quests found were all reached in earlier games, so a save here does not
    // mean that something new was reached; reachedByLastGame_ tells that.
    if (r1 || r2 || r3 || r4) {
        // A failed commit is logged by LoadSave and the values stay pending for the next one.
        if (loadSave_) (void)loadSave_->SaveToLocalFile();
        SaveToICloud(KeyString::IC::QU::QuestClear, CanonicalClearList());
    }
}

// A game's lines are read from TotalLines but summed in the Lines member of the totals, so a
// caller passing differences has to fill TotalLines.
void QuestManager::AccumulateValuesByStageResult(const StageData& stageData) {
    accumStageData_.Score = SaturatingAdd(accumStageData_.Score, stageData.Score);
    accumStageData_.Level = SaturatingAdd(accumStageData_.Level, stageData.Level);
    accumStageData_.Lines = SaturatingAdd(accumStageData_.Lines, stageData.TotalLines);
    SaveToICloud(KeyString::IC::QU::AccumStage, AccumStageDataToDictionary());
}

bool QuestManager::CheckQuestClear(QuestType qt, int32_t resultValue) {
    if (!questTable_) return false;
    const QuestGroup* group = questTable_->GetQuestGroup(qt);
    if (!group) return false;
    const std::vector<const QuestData*> reached = group->GetQuestClearList(resultValue);
    if (reached.empty()) return false;

    // Every quest reached in one call shares one time.
    const int64_t now = engine::DateTime::UtcNow().ToPacked();
    for (const QuestData* qd : reached) {
        // Comes before the test for cleared quests, so the unlock is sent each time the quest is
        // found, not just the first time.
        if (qd->isAchievement_) CheckAchieve(*qd);
        if (IsQuestCleared(qd->questId_)) continue;
        // Gold is paid without a local save, leaving that to the one in RecordGame. With no player
        // or another kind of reward nothing is paid, yet the quest is still listed as cleared and
        // will not pay later.
        if (qd->rewardType_ == RewardType::Gold && qd->rewardCount_ > 0 && player_) {
            player_->AddGold(qd->rewardCount_, false);
        }
        questClearList_.emplace_back(qd->questId_, now);
        reachedByLastGame_.push_back(qd);
    }
    return true;
}

void QuestManager::CheckAchieve(const QuestData& qd) {
    if (!qd.googleCode_.empty()) GameCenter::Instance().AchievementUnlock(qd.googleCode_);
}

void QuestManager::RegistRankingScore(LevelDifficulty diff, int32_t score) {
    const std::string* board = nullptr;
    switch (diff) {
        case LevelDifficulty::Easy:
            board = &rankKeyEasy_;
            break;
        case LevelDifficulty::Normal:
            board = &rankKeyNormal_;
            break;
        case LevelDifficulty::Hard:
            board = &rankKeyHard_;
            break;
        default:
            return;
    }
    GameCenter::Instance().SubmitScore(*board, int64_t{score});
}

int32_t QuestManager::GetHighScoreByDifficulty(LevelDifficulty lvDiff) const {
    switch (lvDiff) {
        case LevelDifficulty::Easy:
            return scoreHighEasy_;
        case LevelDifficulty::Normal:
            return scoreHighNormal_;
        case LevelDifficulty::Hard:
            return scoreHighHard_;
        default:
            return 0;
    }
}

int32_t QuestManager::GetHighScoreByDifficulty() const {
    return player_ ? GetHighScoreByDifficulty(player_->currentLevelDifficulty_) : 0;
}

// The overall best is compared with the three bests from Hard down, so on a tie the harder one
// wins: 900 on both Hard and Easy gives Hard. None also comes back when no best matches, as can
// happen while cloud values arrive key by key.
LevelDifficulty QuestManager::GetDifficultyOfBestScore() const {
    if (scoreHigh_ == 0) return LevelDifficulty::None;
    if (scoreHighHard_ == scoreHigh_) return LevelDifficulty::Hard;
    if (scoreHighNormal_ == scoreHigh_) return LevelDifficulty::Normal;
    if (scoreHighEasy_ == scoreHigh_) return LevelDifficulty::Easy;
    return LevelDifficulty::None;
}

void QuestManager::ClearAllData() {
    scoreHigh_ = 0;
    scoreHighEasy_ = 0;
    scoreHighNormal_ = 0;
    scoreHighHard_ = 0;
    accumStageData_.Score = 0;
    accumStageData_.Level = 0;
    accumStageData_.Lines = 0;
    accumStageData_.TotalLines = 0;
    questClearList_.clear();
}

nlohmann::ordered_json QuestManager::BaseDataToDictionary() const {
    nlohmann::ordered_json dic = nlohmann::ordered_json::object();
    dic[KeyString::LS::GameCount] = gameCount_;
    dic[KeyString::LS::ScoreHigh] = scoreHigh_;
    dic[KeyString::LS::ScoreHighEasy] = scoreHighEasy_;
    dic[KeyString::LS::ScoreHighNormal] = scoreHighNormal_;
    dic[KeyString::LS::ScoreHighHard] = scoreHighHard_;
    return dic;
}

nlohmann::ordered_json QuestManager::QuestClearListToDicList() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QuestClearData& qcd : questClearList_) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry[KeyString::LS::QuestId] = qcd.questId_;
        entry[KeyString::LS::ClearUtcDate] = qcd.clearUtcDate_;
        list.push_back(std::move(entry));
    }
    return list;
}

// Serves as the local part and, as JSON text, as the cloud value, so its keys must stay the ones
// AccumStageDataFromDictionary reads.
nlohmann::ordered_json QuestManager::AccumStageDataToDictionary() const {
    nlohmann::ordered_json dic = nlohmann::ordered_json::object();
    dic[KeyString::LS::AccumScore] = accumStageData_.Score;
    dic[KeyString::LS::AccumLevel] = accumStageData_.Level;
    dic[KeyString::LS::AccumLines] = accumStageData_.Lines;
    return dic;
}

void QuestManager::BaseDataFromDictionary(const nlohmann::ordered_json& dic) {
    using progress_json::Int32;
    if (auto v = Int32(dic, KeyString::LS::GameCount)) gameCount_ = *v;
    if (auto v = Int32(dic, KeyString::LS::ScoreHigh)) scoreHigh_ = *v;
    if (auto v = Int32(dic, KeyString::LS::ScoreHighEasy)) scoreHighEasy_ = *v;
    if (auto v = Int32(dic, KeyString::LS::ScoreHighNormal)) scoreHighNormal_ = *v;
    if (auto v = Int32(dic, KeyString::LS::ScoreHighHard)) scoreHighHard_ = *v;
}

void QuestManager::QuestClearListFromDicList(const nlohmann::ordered_json& list) {
    if (!list.is_array()) return;
    // Replaced, not merged: a loaded snapshot also brings back the gold those quests paid, so the
    // quests it does not list may be reached and paid again.
    std::vector<QuestClearData> read;
    std::unordered_set<int32_t> listed;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        QuestClearData qcd(0, 0);
        if (auto v = progress_json::Int32(entry, KeyString::LS::QuestId)) qcd.questId_ = *v;
        if (auto v = progress_json::Integer(entry, KeyString::LS::ClearUtcDate)) qcd.clearUtcDate_ = *v;
        // insert reports false for an id seen before, so a quest's first entry wins: ids 4, 7, 4
        // give 4 and 7, with the time of the first 4.
        if (!listed.insert(qcd.questId_).second) continue;
        read.push_back(qcd);
    }
    questClearList_ = std::move(read);
}

void QuestManager::AccumStageDataFromDictionary(const nlohmann::ordered_json& dic) {
    using progress_json::Int32;
    if (auto v = Int32(dic, KeyString::LS::AccumScore)) accumStageData_.Score = *v;
    if (auto v = Int32(dic, KeyString::LS::AccumLevel)) accumStageData_.Level = *v;
    if (auto v = Int32(dic, KeyString::LS::AccumLines)) accumStageData_.Lines = *v;
}

void QuestManager::ReadFromICloudData(const std::string& key) {
    using QU = KeyString::IC::QU;
    // The five plain numbers share one path through this pointer; it stays null for the totals and
    // the clear list, which travel as JSON text.
    int32_t* field = nullptr;
    if (key == QU::GameCount)
        field = &gameCount_;
    else if (key == QU::ScoreHigh)
        field = &scoreHigh_;
    else if (key == QU::ScoreHighEasy)
        field = &scoreHighEasy_;
    else if (key == QU::ScoreHighNormal)
        field = &scoreHighNormal_;
    else if (key == QU::ScoreHighHard)
        field = &scoreHighHard_;
    const bool accum = key == QU::AccumStage;
    const bool clears = key == QU::QuestClear;
    if (!field && !accum && !clears) return;
    // The local value takes the form the store uses, a number or a JSON text, so that the merge
    // and the comparison below set like against like.
    const nlohmann::ordered_json mine = field   ? nlohmann::ordered_json(*field)
                                        : accum ? nlohmann::ordered_json(AccumStageDataToDictionary().dump())
                                                : nlohmann::ordered_json(CanonicalClearList().dump());
    // Every quest value only grows: the record takes the larger of both, checked for kind and range.
    const std::optional<cloud_merge::Taken> taken =
        cloud_merge::Take(CloudSync::Instance(), key, mine, "QuestManager.ReadFromICloudData");
    if (!taken) return;
    if (taken->value != mine) {
        if (field) {
            *field = taken->value.get<int32_t>();
            SavePart(KeyString::LS::QuestBase, BaseDataToDictionary());
        } else if (accum) {
            AccumStageDataFromDictionary(nlohmann::ordered_json::parse(taken->value.get<std::string>()));
            SavePart(KeyString::LS::AccumStage, AccumStageDataToDictionary());
        } else {
            // No gold is paid for quests taken over here; the balance travels under its own cloud
            // key.
            QuestClearListFromDicList(nlohmann::ordered_json::parse(taken->value.get<std::string>()));
            SavePart(KeyString::LS::QuestClear, QuestClearListToDicList());
        }
    }
    // A store behind this record (a fresh installation wrote over it) gets the record's back.
    if (taken->storeBehind) {
        // By now *field holds the merged number. The other two values are already JSON text and go
        // through the string overload as they stand.
        if (field)
            SaveToICloud(key.c_str(), *field);
        else if (loadSave_)
            loadSave_->SaveToICloud(key, taken->value.get<std::string>());
    }
}

// Merging with an empty list gives the same form as a merged list. ReadFromICloudData compares
// texts, and a list differing only in form would otherwise pass for a change.
nlohmann::ordered_json QuestManager::CanonicalClearList() const {
    return cloud_merge::MergeClearLists(QuestClearListToDicList(), nlohmann::ordered_json::array());
}

// CheckQuestClear relies on this answer to pay a quest only once.
bool QuestManager::IsQuestCleared(int32_t questId) const {
    for (const QuestClearData& qcd : questClearList_) {
        if (qcd.questId_ == questId) return true;
    }
    return false;
}

void QuestManager::SaveToICloud(const char* key, int32_t value) const {
    if (loadSave_) loadSave_->SaveToICloud(key, int64_t{value});
}

void QuestManager::SaveToICloud(const char* key, const nlohmann::ordered_json& value) const {
    if (loadSave_) loadSave_->SaveToICloud(key, value);
}

void QuestManager::SavePart(const char* key, const nlohmann::ordered_json& value) const {
    // A failed commit is logged by LoadSave and the values stay pending for the next one.
    if (loadSave_) (void)loadSave_->SavePartDataToLocalFile(key, value);
}
