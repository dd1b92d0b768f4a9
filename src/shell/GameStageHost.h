#pragma once
// The stage's view of the application: the level table, player record, quest progress, saving,
// settings, analytics and shared sounds, each a link given once when the host is made: the game's
// roots (GameRoots) make the application's host when the entry scene hands over its roots; tests
// make one with their own objects. A missing link leaves its part undone.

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

    explicit GameStageHost(Links links) : links_(std::move(links)) {}
    Links& links() { return links_; }

    const LevelData* GetLevelData(LevelDifficulty lvDif, int level) override;
    LevelDifficulty CurrentLevelDifficulty() override;
    std::vector<const ItemData*> SelectedItemList() override;
    int AddGold(int addValue, bool saveData) override;
    int GoldBalance() override;
    void QuestClearCheckByStageResult(const StageData& stageData, LevelDifficulty lvDiff) override;
    int GetHighScoreByDifficulty() override;
    int GetBestScore() override;
    void RecordGameResult(const StageData& game, const StageData* recordedBefore, LevelDifficulty lvDiff,
                          bool ranked) override;
    void SaveToLocalFile() override;
    bool UseSwipe() override;
    float SwipeDistance() override;
    float FlickSensitivity() override;
    void SendEvent(const StageEvent& event) override;
    void PlaySound(StageSound sound) override;
    void StopSound(StageSound sound) override;
    bool IsSoundPlaying(StageSound sound) override;
    void PlayEffect(StageEffect effect, int step) override;
    void ChangeSceneToMainMenu() override;
    StageGameStart NextGameStart() override;
    std::string BuildName() override;
    std::uint64_t TablesHash() override;
    // Keeps the game in the data folder's replays (ReplayLibrary).
    void GameRecorded(const StageReplay& replay) override;

  private:
    const Links& Current() const { return links_; }

    Links links_;
};
