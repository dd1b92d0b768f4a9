#pragma once
// The stage's view of the application: the level table, player record, quest progress, saving,
// settings, analytics and shared sounds. The shared host finds them through the game manager each
// time; a host made with its own links (tests) uses those. A missing link leaves its part undone.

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
        // Goes back to the main menu.
        std::function<void()> changeSceneToMainMenu;
    };

    GameStageHost() = default;
    explicit GameStageHost(Links links) : links_(std::move(links)), fixed_(true) {}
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

    // The host the application's stage uses: its links come from the game manager.
    static GameStageHost& Shared();

private:
    // The links in use now (the game manager's, unless this host was given its own).
    const Links& Current();

    Links links_;
    bool fixed_ = false;
};
