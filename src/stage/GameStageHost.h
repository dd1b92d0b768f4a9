#pragma once
// The stage's host over the application's own records: the level table, the player record,
// quest progress, saving, the user settings, analytics through LogEvent and the shared sounds.
// The application root fills the links; a missing link leaves that part undone.

#include <functional>

#include "stage/StageHost.h"

class GameSetting;
class LevelTable;
class LoadSave;
class Player;
class QuestManager;
class SoundManager;

class GameStageHost : public StageHost {
public:
    struct Links {
        const LevelTable* levelTable = nullptr;
        Player* player = nullptr;
        QuestManager* questManager = nullptr;
        LoadSave* loadSave = nullptr;
        GameSetting* gameSetting = nullptr;
        SoundManager* soundManager = nullptr;
        // Records the main menu as the current scene and loads it.
        std::function<void()> changeSceneToMainMenu;
    };

    GameStageHost() = default;
    explicit GameStageHost(Links links) : links_(std::move(links)) {}
    Links& links() { return links_; }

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

private:
    Links links_;
};
