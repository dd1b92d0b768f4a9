#pragma once
// The player's long-term results: games played, best scores overall and per difficulty, running
// totals over all games and the quests reached. At the end of every game it decides which quests
// of the quest table are reached, pays their gold once, unlocks their achievements and submits the
// difficulty's best score to its leaderboard. Stored as three parts of the saved game and mirrored
// value by value to the key-value cloud store.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/LevelDifficulty.h"
#include "data/QuestData.h"
#include "data/QuestType.h"
#include "stage/StageData.h"

class LoadSave;
class Player;
class QuestTable;

class QuestManager {
  public:
    // One reached quest and the UTC time of reaching it (packed date).
    class QuestClearData {
      public:
        QuestClearData() = default;
        QuestClearData(int32_t id, int64_t date) : questId_(id), clearUtcDate_(date) {}

        int32_t questId_ = 0;
        int64_t clearUtcDate_ = 0;
    };

    // The game service's leaderboards, one per difficulty.
    static constexpr const char* kRankKeyEasy = "leaderboard_torello_easy";
    static constexpr const char* kRankKeyNormal = "leaderboard_torello_normal";
    static constexpr const char* kRankKeyHard = "leaderboard_torello_hard";

    QuestManager() = default;
    QuestManager(std::string rankKeyEasy, std::string rankKeyNormal, std::string rankKeyHard);
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    // What the manager works with: the player (quest gold, the current difficulty), the save logic
    // (local parts, cloud mirroring) and the quest table. Each may be missing: then that part of
    // the work is skipped.
    void SetPlayer(Player* player) { player_ = player; }
    void SetLoadSave(LoadSave* loadSave) { loadSave_ = loadSave; }
    void SetQuestTable(const QuestTable* questTable) { questTable_ = questTable; }

    // Once at the end of every game, with its result and the difficulty it was played in.
    void QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff);
    // The same with what an earlier record of this game held (null for none: the game went on
    // after being recorded at the continue window): the game is counted once and its totals grow
    // by what it gained since. `ranked`: the game's own score goes to the difficulty's board.
    void RecordGame(const StageData& stageData, LevelDifficulty lvDiff, const StageData* recordedBefore,
                    bool ranked);
    void AccumulateValuesByStageResult(const StageData& stageData);
    // The quests the last recorded game reached (and paid) for the first time, in table order.
    const std::vector<const QuestData*>& ReachedByLastGame() const { return reachedByLastGame_; }
    // True when a quest of the type has a target of at most resultValue, reached now or before;
    // each newly reached one pays its gold and is recorded.
    bool CheckQuestClear(QuestType qt, int32_t resultValue);
    void CheckAchieve(const QuestData& qd);
    void RegistRankingScore(LevelDifficulty diff, int32_t score);

    int32_t GetBestScore() const { return scoreHigh_; }
    int32_t GetHighScoreByDifficulty(LevelDifficulty lvDiff) const;
    // For the player's current difficulty.
    int32_t GetHighScoreByDifficulty() const;
    LevelDifficulty GetDifficultyOfBestScore() const;
    // Best scores, totals and reached quests back to nothing; the games counter stays.
    void ClearAllData();

    nlohmann::ordered_json BaseDataToDictionary() const;
    nlohmann::ordered_json QuestClearListToDicList() const;
    nlohmann::ordered_json AccumStageDataToDictionary() const;
    void BaseDataFromDictionary(const nlohmann::ordered_json& dic);
    // The list read replaces the one in memory, each quest identifier once (its first entry).
    void QuestClearListFromDicList(const nlohmann::ordered_json& list);
    void AccumStageDataFromDictionary(const nlohmann::ordered_json& dic);
    // Takes one changed value from the key-value cloud store by the merge rules (every quest value
    // only grows) and stores its part locally; a store behind the record gets the record's back.
    void ReadFromICloudData(const std::string& key);
    // The reached quests as the cloud store holds them: by quest id.
    nlohmann::ordered_json CanonicalClearList() const;

    bool IsQuestCleared(int32_t questId) const;

    int32_t gameCount_ = 0;
    int32_t scoreHigh_ = 0;
    int32_t scoreHighEasy_ = 0;
    int32_t scoreHighNormal_ = 0;
    int32_t scoreHighHard_ = 0;
    std::string rankKeyEasy_ = kRankKeyEasy;
    std::string rankKeyNormal_ = kRankKeyNormal;
    std::string rankKeyHard_ = kRankKeyHard;
    StageData accumStageData_;
    std::vector<QuestClearData> questClearList_;

  private:
    void SaveToICloud(const char* key, int32_t value) const;
    void SaveToICloud(const char* key, const nlohmann::ordered_json& value) const;
    void SavePart(const char* key, const nlohmann::ordered_json& value) const;

    std::vector<const QuestData*> reachedByLastGame_;
    Player* player_ = nullptr;
    LoadSave* loadSave_ = nullptr;
    const QuestTable* questTable_ = nullptr;
};

using QuestClearData = QuestManager::QuestClearData;
