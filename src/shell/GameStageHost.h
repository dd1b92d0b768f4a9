#pragma once
// The stage's view of the application: the game manager's tables, player record, quest progress,
// settings and shared sounds.

#include "stage/StageHost.h"

class GameStageHost : public StageHost {
public:
    const LevelData* GetLevelData(LevelDifficulty lvDif, int level) override;
    LevelDifficulty CurrentLevelDifficulty() override;
    std::vector<const ItemData*> SelectedItemList() override;
    int AddGold(int addValue, bool saveData) override;
    void QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) override;
    int GetHighScoreByDifficulty() override;
    void SaveToLocalFile() override;
    bool UseSwipe() override;
    float SwipeDistance() override;
    float FlickSensitivity() override;
    void SendEvent(const StageEvent& event) override;
    void PlaySound(StageSound sound) override;
    void StopSound(StageSound sound) override;
    bool IsSoundPlaying(StageSound sound) override;
    void ChangeSceneToMainMenu() override;

    static GameStageHost& Shared();
};
