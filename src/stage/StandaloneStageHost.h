#pragma once
// A stage host that needs none of the application's roots: the shipped level table, gold kept in
// memory, the default input settings, and no sound, analytics or saving. It runs the stage on its
// own for demos, benchmarks and soak runs.

#include <vector>

#include "data/ItemData.h"
#include "data/LevelTable.h"
#include "stage/StageData.h"
#include "stage/StageHost.h"

class StandaloneStageHost : public StageHost {
  public:
    explicit StandaloneStageHost(const LevelTable& table) : table_(table) {}

    LevelDifficulty difficulty = LevelDifficulty::Easy;
    std::vector<ItemData> items;
    int gold = 0;
    bool useSwipe = true;
    float swipeDistance = 0.4f;
    float flickSensitivity = 1.5f;
    int bestScore = 0;
    int gamesRecorded = 0;
    StageData lastResult;

    const LevelData* GetLevelData(LevelDifficulty lvDif, int level) override {
        return table_.GetLevelData(lvDif, level);
    }
    LevelDifficulty CurrentLevelDifficulty() override { return difficulty; }
    std::vector<const ItemData*> SelectedItemList() override;
    int AddGold(int addValue, bool saveData) override;
    int GoldBalance() override { return gold; }
    void QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) override;
    int GetHighScoreByDifficulty() override { return bestScore; }
    void SaveToLocalFile() override {}
    bool UseSwipe() override { return useSwipe; }
    float SwipeDistance() override { return swipeDistance; }
    float FlickSensitivity() override { return flickSensitivity; }
    void SendEvent(const StageEvent&) override {}
    void PlaySound(StageSound) override {}
    void StopSound(StageSound) override {}
    bool IsSoundPlaying(StageSound) override { return false; }
    void ChangeSceneToMainMenu() override {}

  private:
    const LevelTable& table_;
};
