#pragma once
// The host of a watched game: the game's own host for its level table, sounds and the way back to
// the main menu, and the replay's header for everything the recorded player had (difficulty, items,
// input settings). A watched game changes nothing of the player's: no gold, quests, saving, records
// or analytics.

#include <memory>
#include <vector>

#include "data/ItemData.h"
#include "stage/StageHost.h"
#include "stage/StageReplay.h"

class ItemTable;

class ReplayStageHost : public StageHost {
  public:
    ReplayStageHost(StageHost& game, std::shared_ptr<const StageReplay> replay, const ItemTable* items);

    const LevelData* GetLevelData(LevelDifficulty lvDif, int level) override {
        return game_.GetLevelData(lvDif, level);
    }
    LevelDifficulty CurrentLevelDifficulty() override;
    std::vector<const ItemData*> SelectedItemList() override;
    // Every recorded continue was paid for (the file says Decline when it was not).
    int AddGold(int, bool) override { return 1 << 30; }
    int GoldBalance() override { return -1; }
    void QuestClearCheckByStageResult(const StageData&, LevelDifficulty) override {}
    int GetHighScoreByDifficulty() override { return game_.GetHighScoreByDifficulty(); }
    void SaveToLocalFile() override {}
    bool UseSwipe() override;
    float SwipeDistance() override { return replay_->header.swipeDistance; }
    float FlickSensitivity() override { return replay_->header.flickSensitivity; }
    void SendEvent(const StageEvent&) override {}
    void PlaySound(StageSound sound) override { game_.PlaySound(sound); }
    void StopSound(StageSound sound) override { game_.StopSound(sound); }
    bool IsSoundPlaying(StageSound sound) override { return game_.IsSoundPlaying(sound); }
    void PlayEffect(StageEffect effect, int step) override { game_.PlayEffect(effect, step); }
    void ChangeSceneToMainMenu() override { game_.ChangeSceneToMainMenu(); }

  private:
    StageHost& game_;
    std::shared_ptr<const StageReplay> replay_;
    std::vector<ItemData> items_;
};
